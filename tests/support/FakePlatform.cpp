/*
 * Implements the recording fake. Most answers come straight from its public fields. Actions are
 * appended to vectors under Lock and answered with configurable results. When InstalacaoReal is
 * set, the installation facilities are forwarded to the native platform built at construction
 * instead; OpenUrl and EnsureServiceRunning are always recorded. FakePlatformGuard creates the
 * folder tree, points the fake's paths into it, installs the fake in place of the current
 * platform, and restores that platform on destruction.
 */
#include "support/FakePlatform.h"

#include "Helper/Configuracao.h"

#include <QDir>
#include <QFile>

void FakePlatform::SetArguments(const std::string &Arguments) {
  // With ExePath /r/bin/DidizuruviVidaveve and Arguments <Log>, the line becomes
  // "/r/bin/DidizuruviVidaveve" <Log>.
  RawLine = "\"" + ExePath + "\"" + (Arguments.empty() ? std::string() : " " + Arguments);
  // Resetting the cache makes TConfiguracao read the new raw line instead of the one it parsed
  // earlier.
  TConfiguracao::ResetCache();
}

std::string FakePlatform::ExecutableDir() {
  const std::size_t Barra = ExePath.rfind('/');
  // The result keeps the trailing slash: /r/bin/exe gives /r/bin/. A path without any slash gives
  // ./.
  return Barra == std::string::npos ? std::string("./") : ExePath.substr(0, Barra + 1);
}

bool FakePlatform::RunAsAdmin(const std::string &FileName, const std::string &Parameters) {
  std::lock_guard<std::mutex> Guard(Lock);
  RunAsAdminCalls.push_back({FileName, Parameters});
  return RunAsAdminResult;
}

Platform::TPreparoDoSistema FakePlatform::PrepareSystemFolders() {
  if (InstalacaoReal)
    return FNative->PrepareSystemFolders();
  std::lock_guard<std::mutex> Guard(Lock);
  ++PrepareSystemFoldersCalls;
  // A default-constructed PrepareSystemFoldersProgram reports that no program ran.
  return {PrepareSystemFoldersResult, PrepareSystemFoldersProgram};
}

Platform::TPastasDeSistema FakePlatform::SystemFolders() {
  if (InstalacaoReal)
    return FNative->SystemFolders();
  // When SysWow64Dir is empty, the folders describe a 32-bit system.
  return {SystemDir, SysWow64Dir};
}

bool FakePlatform::CopyToSystemFolder(const std::string &Source, const std::string &Destination) {
  if (InstalacaoReal)
    return FNative->CopyToSystemFolder(Source, Destination);
  // QFile::copy returns false when Destination already exists.
  return QFile::copy(QString::fromStdString(Source), QString::fromStdString(Destination));
}

Platform::TArquiteturaPE FakePlatform::FileArchitecture(const std::string &Path) {
  if (InstalacaoReal)
    return FNative->FileArchitecture(Path);
  QFile Arquivo(QString::fromStdString(Path));
  // An unreadable or missing file is reported as not being a PE file.
  if (!Arquivo.open(QIODevice::ReadOnly))
    return Platform::TArquiteturaPE::NaoPE;
  // Only the first BytesCabecalhoPE bytes of the real file are passed to the shared header parser.
  const QByteArray Inicio = Arquivo.read(Platform::BytesCabecalhoPE);
  return Platform::ArquiteturaPE(std::string_view(Inicio.constData(), std::size_t(Inicio.size())));
}

Platform::TDestinoBiblioteca FakePlatform::LibraryDestination(const std::string &LibraryPath) {
  if (InstalacaoReal)
    return FNative->LibraryDestination(LibraryPath);
  // The destination comes from the file's real header combined with the fake's folders, through
  // the same choice function that Platform provides.
  return Platform::DestinoDaBiblioteca(FileArchitecture(LibraryPath), SystemFolders());
}

Platform::TResposta32Bits FakePlatform::Runs32BitPrograms() {
  if (InstalacaoReal)
    return FNative->Runs32BitPrograms();
  std::lock_guard<std::mutex> Guard(Lock);
  ++Runs32BitCalls;
  return {Execucao32, Sonda32};
}

Platform::TFimDoPrograma FakePlatform::RegisterLibrary(const std::string &Regsvr32,
                                                       const std::string &LibraryPath) {
  if (InstalacaoReal)
    return FNative->RegisterLibrary(Regsvr32, LibraryPath);
  std::lock_guard<std::mutex> Guard(Lock);
  RegisteredLibraries.push_back({Regsvr32, LibraryPath});
  // The configured registration result is turned into a program ending, as if regsvr32 had
  // reported it.
  return Platform::FimDoRegsvr32(RegisterLibraryResult);
}

std::vector<std::string> FakePlatform::Registered() const {
  std::lock_guard<std::mutex> Guard(Lock);
  std::vector<std::string> Bibliotecas;
  // The copy is taken under Lock, so a caller may read it while calls are still arriving.
  for (const RegisterCall &C : RegisteredLibraries)
    Bibliotecas.push_back(C.Library);
  return Bibliotecas;
}

bool FakePlatform::AddFont(const std::string &FontPath) {
  if (InstalacaoReal)
    return FNative->AddFont(FontPath);
  std::lock_guard<std::mutex> Guard(Lock);
  AddedFonts.push_back(FontPath);
  return AddFontResult;
}

Platform::TAtalhoCriado FakePlatform::CreateShortcut(const Platform::TDefinicaoAtalho &Definicao) {
  if (InstalacaoReal)
    return FNative->CreateShortcut(Definicao);
  std::lock_guard<std::mutex> Guard(Lock);
  Shortcuts.push_back(Definicao);
  // There is never a third value; ShortcutIconTimeOut applies to every shortcut.
  return {CreateShortcutResult, ShortcutIconTimeOut, std::nullopt};
}

bool FakePlatform::CreateInternetShortcut(const Platform::TDefinicaoAtalhoInternet &Definicao) {
  if (InstalacaoReal)
    return FNative->CreateInternetShortcut(Definicao);
  std::lock_guard<std::mutex> Guard(Lock);
  InternetShortcuts.push_back(Definicao);
  return CreateInternetShortcutResult;
}

bool FakePlatform::HandOver(const std::string &Path, bool Private) {
  if (InstalacaoReal)
    return FNative->HandOver(Path, Private);
  std::lock_guard<std::mutex> Guard(Lock);
  HandedOver.push_back({Path, Private});
  return HandOverResult;
}

bool FakePlatform::OpenUrl(const std::string &Url) {
  std::lock_guard<std::mutex> Guard(Lock);
  OpenedUrls.push_back(Url);
  return OpenUrlResult;
}

Platform::TServiceState FakePlatform::EnsureServiceRunning(const std::string &Host, const std::string &Name,
                                                           int StartWaitMs) {
  std::lock_guard<std::mutex> Guard(Lock);
  ServiceCalls.push_back({Host, Name, StartWaitMs});
  const auto Resposta = ServiceAnswers.find(Name);
  // A per-name answer in ServiceAnswers takes precedence; any other name gets ServiceAnswer.
  return Resposta == ServiceAnswers.end() ? ServiceAnswer : Resposta->second;
}

FakePlatformGuard::FakePlatformGuard() {
  auto Fake = std::make_unique<FakePlatform>();
  // The raw pointer is taken before ownership moves into Install, so FFake keeps reaching the fake
  // while it is installed.
  FFake = Fake.get();
  const QString Raiz = Root();
  // The folders are created first, so every path assigned below already exists.
  for (const char *Pasta : {"bin", "Desktop", "windows/system32", "windows/syswow64", "windows/Fonts"})
    QDir(Raiz).mkpath(QString::fromLatin1(Pasta));
  Fake->ExePath = (Raiz + QStringLiteral("bin/DidizuruviVidaveve")).toStdString();
  Fake->Desktop = (Raiz + QStringLiteral("Desktop/")).toStdString();
  Fake->WindowsDir = (Raiz + QStringLiteral("windows/")).toStdString();
  Fake->SystemDir = Fake->WindowsDir + "system32/";
  Fake->SysWow64Dir = Fake->WindowsDir + "syswow64/";
  Fake->FontsDir = Fake->WindowsDir + "Fonts/";
  // This runs after ExePath points into Root(), so the raw line names the fake executable in the
  // test's folder.
  Fake->SetArguments("");
  // Install hands back the platform it replaces, and the guard keeps it until destruction.
  FPrevious = Platform::Install(std::move(Fake));
  // The cache is reset once more now that the fake is installed, so the next read of the command
  // line goes to it.
  TConfiguracao::ResetCache();
}

FakePlatformGuard::~FakePlatformGuard() {
  // Install hands the fake back here. That return value is discarded, so the fake is destroyed;
  // FRoot, destroyed after this body, then removes its folder.
  Platform::Install(std::move(FPrevious));
  TConfiguracao::ResetCache();
}

QString FakePlatformGuard::Root() const { return FRoot.path() + QLatin1Char('/'); }
QString FakePlatformGuard::ExeDir() const { return Root() + QStringLiteral("bin/"); }
