// Two versions of a package for the tests of updates, told apart by every file's bytes
// ("A" or "B" in each), and which of them a terminal folder holds: one, the other, a mix
// of both (what must never stay), or none.
//
//   Fixtures::CriarAtualizador(Papel, {VersoesDoPacote::Versao('A', 3, 2024010101)});
//   ... install, then B, kill it half-way ...
//   EXPECT_NE(VersoesDoPacote::VersaoNaPasta(Dir), 'M');
#pragma once

#include "support/Fixtures.h"
#include "support/ZipFixture.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace VersoesDoPacote {

// Every file differs between A and B, and B adds a file and a folder. Mais and MaisNoZip:
// files added to the package and entries added to its archive.
Fixtures::PacoteArmazenado Versao(char Letra, qint32 Id, qint64 Numero,
                                  const QList<Fixtures::ArquivoArmazenado> &Mais = {},
                                  const QList<ZipFixture::Entrada> &MaisNoZip = {});

// Which version the folder Dir (with separator) holds of the package's files: 'A', 'B',
// 'M' for a mix, '-' for none of them.
char VersaoNaPasta(const QString &Dir);

// The temporary files and staging folder left anywhere in the folder.
QStringList Temporarios(const QString &Dir);

} // namespace VersoesDoPacote
