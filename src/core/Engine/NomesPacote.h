// Which names of a package go into the terminal folder. The terminal's programs are
// Windows programs (on Linux run by Wine), so a name counts as Windows sees it: a device
// name, a name ending in a dot or a blank, or a character Windows forbids gives a file
// no program opens under its name; two names that differ only in letter case are one
// file there, and the second would silently overwrite the first (on Linux: lie beside
// it, where Wine finds only one of them); two that differ only in the Unicode form of
// their accents look like one, and a program opens only the one its own text spells.
// The rebuilt files, the archives' entries and the copy all ask here; nothing is ever
// renamed on its way in: what cannot go in under its own name stays out and is listed.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class TNomesPacote {
public:
  // Who first took a name: a path below the folder ('/' between its parts), the
  // archive that brought it (empty: a file of the package itself), and whether it is a
  // folder.
  struct TOcupante {
    QString Caminho;
    QString Origem;
    bool Pasta = false;

    bool operator==(const TOcupante &) const = default;
  };

  struct TAdmissao {
    enum class TTipo { Admitido, Reservado, InvalidoNoWindows, Longo, Repetido };
    TTipo Tipo = TTipo::Admitido;
    // Admitido: the path as it goes in, its folders spelled as they were first taken
    // (the one folder Windows would put it in). Repetido: the path up to the part whose
    // name was taken, as brought.
    QStringList Partes;
    QString Motivo;         // InvalidoNoWindows: why, to follow "porque"
    qint64 Comprimento = 0; // Longo: the path's length as the terminal's programs see it
    TOcupante Primeiro;     // Repetido: who keeps the name
  };

  // A rebuilt file waits in the staging folder under its stored name and this one
  // suffix; only that suffix comes off again (empty when Preparo does not end in it).
  static QString NomeDePreparo(const QString &NomeArquivo);
  static QString NomeArmazenado(const QString &Preparo);

  // A stored name that can be a file of the folder: not empty, not "." or "..", no
  // folder separator, no zero character.
  static bool NomeSimples(const QString &NomeArquivo);
  // A stored file whose name ends in ".upd" (any letter case): the updater's own control
  // files, never installed.
  static bool ControleDaAtualizacao(const QString &NomeArquivo);
  // A path (by parts) named like what the run writes in the terminal folder itself
  // (version.upd, the configuration files, its staging folder, a temporary file), or
  // placed where one of them goes.
  static bool Reservado(const QStringList &Partes);
  // Why Windows cannot hold Parte as the name of a file or folder (to follow "porque");
  // empty when it can.
  static QString ProblemaNoWindows(const QString &Parte);
  // One name as the terminal tells names apart: each character in upper case (the
  // simple mapping of NTFS's table and of Wine: "ß" stays), in its composed Unicode form
  // (the two forms look alike, above).
  static QString Chave(const QString &Parte);

  // Decides on the path Partes (a folder when Pasta) that Origem brings, and takes its
  // name when it is admitted: refused when a part is not valid on Windows, when it is
  // reserved, or when it, or one of its folders, takes a name already taken by
  // something else (a file where a folder is wanted, or the other way round; the same
  // file twice). A folder already taken is simply shared.
  TAdmissao Admitir(const QStringList &Partes, bool Pasta, const QString &Origem);
  // From now on a path whose length below the terminal folder Dir (with its separator)
  // the terminal's programs could not open (TCaminhosLongos) is refused as Longo.
  void LimitarCaminhosA(const QString &Dir) { FPastaTerminal = Dir; }
  // Gives back the name of a file admitted (Partes as admitted) that was not installed
  // after all, for the next one that brings it.
  void Soltar(const QStringList &Partes);

private:
  QString FPastaTerminal;              // empty: no length limit
  QHash<QString, TOcupante> FOcupados; // by the Chave of each part, '/' between them
};
