// First step in the manual mode: the user types the server's name or address; the step
// connects with the default credentials (or those typed in the login dialog when the
// server refuses them) and lists the store databases found there (the session's moves,
// TSessaoInstalacao::Conectar and ListarBancos). The connection and the listing run on
// a worker while the window keeps painting and "Aguarde..." shows a moving indicator;
// the search is still one uninterrupted action of the step (same messages, same order,
// input given meanwhile handled after it).
#pragma once

#include "Types/EnderecoServidor.h"
#include "Types/Servidores.h"
#include "View/Etapa.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TEntradaRetida;
class TLabelClicavel;
class TPainel;
class TScrollBox;

class TViewEtapaServidoresAvancado : public TViewEtapa {
  Q_OBJECT
public:
  // Host: the server name or address typed at an earlier visit, shown again.
  explicit TViewEtapaServidoresAvancado(QWidget *AOwner = nullptr, const QString &Host = QString());
  ~TViewEtapaServidoresAvancado() override;

  const TServidor &Servidor() const { return FServidorSelecionado; }
  const TServidores &Servidores() const { return FServidores; }

  bool GetProsseguir() override;
  bool TeclaPressionada(QKeyEvent &Tecla) override;

  void ButtonPesquisarClick();
  // Connects to the "atualizador" database at Endereco with the default credentials, or
  // asks for others when those are refused; Usuario and Senha return the pair that worked.
  bool TryConnection(const TEnderecoServidor &Endereco, QString &Usuario, QString &Senha);
  void SetServidorSelecionado(int Index, const TServidor &Servidor);
  void LabelAjudaLinkClick();

  static QString MensagemErroConexao(qint32 Codigo, const QString &Mensagem);
  static QString TextoQuantidade(int N);

  QLineEdit *EditHost = nullptr;
  QPushButton *ButtonPesquisar = nullptr;
  QLabel *LabelQuantidade = nullptr;
  QLabel *LabelAguarde = nullptr;
  QProgressBar *IndicadorAguarde = nullptr; // moves beside "Aguarde..." while searching
  TScrollBox *ScrollServidores = nullptr;
  TPainel *PanelNaoEncontrado = nullptr;
  TPainel *PanelAjuda = nullptr;
  TLabelClicavel *LabelAjudaLink = nullptr;

protected:
  void showEvent(QShowEvent *Event) override;

private:
  void Pesquisar();
  void MostrarResultado();
  void AjustarScroll();

  void MostrarAguarde(bool Mostrar);
  template <typename F> auto SemCongelar(F Trabalho) -> decltype(Trabalho());

  TServidores FServidores;
  TServidor FServidorSelecionado;
  TEntradaRetida *FEntradaRetida = nullptr; // the running search's, while there is one
};
