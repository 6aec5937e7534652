// The step texts drawn character by character, in the faces and sizes the wizard uses,
// by the rasterizer the wizard's windows get: every stroke of each character's own
// outline must have ink within one pixel of it. A glyph that lost a stroke ("j" gone,
// "J" drawn as "|", the left of an "L" cut off, as the Windows build's default
// rasterizer drew Wine's Tahoma) leaves part of its outline bare.
//
// The Linux build passes the same check in this process (its windows and the offscreen
// platform draw with the same FreeType rasterizer). The Windows build's other view tests
// run offscreen, which draws text its own way, so there the check runs in a child of
// this program on the windows platform, prepared as the wizard prepares it.
#include "Helper/Fontes.h"
#include "ui/Apoio/NaJanela.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The texts a technician reads, in the face each is drawn with: titles, the cards of
// the first step, the server tile (store name and CNPJ), body texts and failures.
struct TTextos {
  QFont Fonte;
  QStringList Textos;
};

QList<TTextos> TextosDosPassos() {
  const QStringList Titulos = {QStringLiteral("Olá, seja bem-vindo ao assistente de instalação de terminais"),
                               QStringLiteral("Passo 1 de 6 - Selecione o servidor"),
                               QStringLiteral("Passo 1 de 5 - Informe os dados do servidor"),
                               QStringLiteral("Passo 2 de 6 - Selecione o Tipo de Usuário"),
                               QStringLiteral("Passo 3 de 6 - Usuário responsável pela instalação"),
                               QStringLiteral("Passo 4 de 6 - Informações adicionais"),
                               QStringLiteral("Passo 5 de 6 - Criando e configurando o terminal"),
                               QStringLiteral("Passo 6 de 6 - Conclusão"),
                               QStringLiteral("Falhas ocorridas durante a instalação")};
  const QStringList Corpo = {
      QStringLiteral("Agora ficou fácil instalar um novo terminal, selecione o tipo de instalação desejado:"),
      QStringLiteral("Buscar servidores automaticamente"),
      QStringLiteral("Configuração rápida"),
      QStringLiteral("Incluir informações manualmente"),
      QStringLiteral("Configuração personalizada"),
      QStringLiteral("IP 192.168.0.10 - Servidor de loja"),
      QStringLiteral("IP 10.0.0.2 - Servidor de escritório"),
      QStringLiteral("1 - LOJA DEMONSTRAÇÃO JÓIAS & CIA - CNPJ: 12.345.678/0001-99"),
      QStringLiteral("A aplicação será configurada em: C:\\SistemaKAP\\"),
      QStringLiteral("Aguarde, buscando os servidores disponíveis na rede..."),
      QStringLiteral("Foram encontrados 3 servidores disponíveis:"),
      QStringLiteral("  Próximo passo"),
      QStringLiteral("Passo anterior"),
      QStringLiteral("Fechar"),
      QStringLiteral("Usuário responsável pela instalação: 12 - JOÃO JOSÉ"),
      QStringLiteral("Problemas ao instalar o terminal, veja os detalhes."),
      QStringLiteral("Quer realmente finalizar o assistente?"),
      QStringLiteral("Terminal do tipo: Caixa, Balcão")};
  return {
      {Fontes::Tahoma(16), Titulos},
      {Fontes::Tahoma(12), Corpo},
      {Fontes::Tahoma(12, true),
       {QStringLiteral("Erro ao registrar a DLL midas.dll"),
        QStringLiteral("Terminal instalado com sucesso!")}},
      {Fontes::Tahoma(13, true), {QStringLiteral("loja_demonstracao"), QStringLiteral("JJ jj Joinville")}},
      {Fontes::Tahoma(15, true), {QStringLiteral("Automático"), QStringLiteral("Avançado")}},
      {Fontes::Tahoma(11), {QStringLiteral("Partes baixadas: 3 de 12 (1,5 MiB) — Arquivos instalados")}},
      {Fontes::Arial(13),
       {QStringLiteral("Selecione o tipo de usuário: Usuário do Tolv Kap, Time Tolv Kap")}}};
}

double Escuro(const QImage &Imagem, int X, int Y) { return (255 - qGray(Imagem.pixel(X, Y))) / 255.0; }

// Of the pixels the outline fills at least half, the share with ink within one pixel.
double Cobertura(const QImage &Tinta, const QImage &Contorno) {
  int Solidos = 0;
  int Cobertos = 0;
  for (int Y = 1; Y < Contorno.height() - 1; ++Y) {
    for (int X = 1; X < Contorno.width() - 1; ++X) {
      if (Escuro(Contorno, X, Y) < 0.5)
        continue;
      ++Solidos;
      double Vizinhanca = 0;
      for (int DY = -1; DY <= 1; ++DY)
        for (int DX = -1; DX <= 1; ++DX)
          Vizinhanca = std::max(Vizinhanca, Escuro(Tinta, X + DX, Y + DY));
      if (Vizinhanca >= 0.25)
        ++Cobertos;
    }
  }
  return Solidos == 0 ? 1.0 : double(Cobertos) / Solidos;
}

QImage Tela(int Lado) {
  QImage Imagem(Lado, Lado, QImage::Format_RGB32);
  Imagem.fill(Qt::white);
  return Imagem;
}

// One line per character that lost part of its strokes: face, size, character, share.
QStringList CaracteresIncompletos() {
  constexpr double Minimo = 0.9;
  QStringList Falhas;
  for (const TTextos &Grupo : TextosDosPassos()) {
    const QRawFont Raw = QRawFont::fromFont(Grupo.Fonte);
    const int Px = Grupo.Fonte.pixelSize();
    QString Vistos;
    for (const QString &Texto : Grupo.Textos) {
      for (const QChar C : Texto) {
        if (C.isSpace() || Vistos.contains(C) || !Raw.supportsCharacter(C))
          continue; // a character the face lacks is drawn by another face
        Vistos += C;
        const QPoint Origem(Px * 2, Px * 3);
        QImage Tinta = Tela(Px * 5);
        {
          QPainter Pintor(&Tinta);
          Pintor.setFont(Grupo.Fonte);
          Pintor.setPen(Qt::black);
          Pintor.drawText(Origem, QString(C));
        }
        QImage Contorno = Tela(Px * 5);
        {
          QPainter Pintor(&Contorno);
          Pintor.setRenderHint(QPainter::Antialiasing);
          Pintor.translate(Origem);
          Pintor.fillPath(Raw.pathForGlyph(Raw.glyphIndexesForString(QString(C)).value(0)), Qt::black);
        }
        const double Parte = Cobertura(Tinta, Contorno);
        if (Parte < Minimo)
          Falhas << QStringLiteral("%1 %2px%3 \"%4\": %5 do contorno com tinta")
                        .arg(Raw.familyName())
                        .arg(Px)
                        .arg(Grupo.Fonte.bold() ? QStringLiteral(" negrito") : QString())
                        .arg(C)
                        .arg(Parte, 0, 'f', 2);
      }
    }
  }
  return Falhas;
}

} // namespace

// Run by Glifos.TextosDosPassosDesenhadosPorInteiro in a child on the windows platform.
TEST(GlifosNaJanela, CadaCaractereComTodosOsTracos) {
  if (!NaJanela::EstaNaJanela())
    GTEST_SKIP() << "run by Glifos.TextosDosPassosDesenhadosPorInteiro only";
  EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("windows"));
  const QStringList Falhas = CaracteresIncompletos();
  EXPECT_TRUE(Falhas.isEmpty()) << Falhas.join(QLatin1Char('\n')).toStdString();
}

TEST(Glifos, TextosDosPassosDesenhadosPorInteiro) {
#ifdef Q_OS_WIN
  NaJanela::Rodar("GlifosNaJanela.CadaCaractereComTodosOsTracos");
#else
  const QStringList Falhas = CaracteresIncompletos();
  EXPECT_TRUE(Falhas.isEmpty()) << Falhas.join(QLatin1Char('\n')).toStdString();
#endif
}
