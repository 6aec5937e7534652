// The server's address is read once, by TEnderecoServidor, into a host and a port; the
// connection parameters carry what it read, and a text that cannot be an address is
// refused with its reason before any connection (no name is looked up for it).
#include "Service/ConnectionParam.h"
#include "Types/EnderecoServidor.h"

#include <gtest/gtest.h>

namespace {

// One address text with its expected host and port, or, when Host is nullptr, the exact refusal
// reason; Motivo is compared only for refused cases, and accepted ones instead check that the
// reason comes back empty.
struct TCasoEndereco {
  const char *Texto;
  const char *Host; // nullptr: refused
  quint16 Porta;
  const char *Motivo;
};
// Found by argument lookup, so gtest names a failing case by its quoted text instead of dumping
// the struct's bytes.
void PrintTo(const TCasoEndereco &C, std::ostream *Os) { *Os << '"' << C.Texto << '"'; }

// Compared whole with EXPECT_EQ, against both TentarLer's out reason and the exception's message,
// so the wording must match exactly.
const char *const SemHost = "falta o nome ou IP do servidor";
const char *const PortaRuim = "a porta deve ser um número de 1 a 65535";
const char *const Espacos = "o nome ou IP do servidor não pode ter espaços nem caracteres de controle";

class EnderecoServidorTest : public testing::TestWithParam<TCasoEndereco> {};

TEST_P(EnderecoServidorTest, ReadOnceOrRefusedWithItsReason) {
  const TCasoEndereco &C = GetParam();
  const QString Texto = QString::fromUtf8(C.Texto);
  // Starts with a junk value so the test sees TentarLer overwrite it: cleared on success, replaced
  // by the reason on refusal.
  QString Motivo = QStringLiteral("lixo");
  const std::optional<TEnderecoServidor> E = TEnderecoServidor::TentarLer(Texto, Motivo);
  if (!C.Host) {
    EXPECT_FALSE(E);
    EXPECT_EQ(Motivo, QString::fromUtf8(C.Motivo));
    // Get must throw for the same text; any other exception type escapes the catch and fails the
    // test too.
    try {
      TConnectionParam::Get(Texto, "b", "u", "s");
      ADD_FAILURE() << "the connection parameters took it";
    } catch (const EEnderecoServidorInvalido &Erro) {
      EXPECT_EQ(Erro.Message(), QString::fromUtf8(C.Motivo));
      EXPECT_EQ(Erro.ErrorCode(), 2009); // the client library's "wrong host info"
      EXPECT_EQ(Erro.Texto(), Texto);
    }
    return;
  }
  // ASSERT rather than EXPECT so E-> below is never reached on an empty optional; the message
  // shows why it was refused.
  ASSERT_TRUE(E) << Motivo.toStdString();
  EXPECT_TRUE(Motivo.isEmpty());
  EXPECT_EQ(E->Host(), QString::fromUtf8(C.Host));
  EXPECT_EQ(E->Porta(), C.Porta);
  // The kept text is trimmed, so "  servidor:1  " is recorded as "servidor:1".
  EXPECT_EQ(E->Texto(), Texto.trimmed()); // what the server records keep
  const IConnectionParamPtr P = TConnectionParam::Get(Texto, "b", "u", "s");
  EXPECT_EQ(P->GetServidor(), E->Host());
  EXPECT_EQ(P->GetPorta(), E->Porta());
}

// Accepted cases show that no port means 3306, leading zeros are read ("03307" gives 3307) and a
// non-ASCII host stays as written. Refused ones show that the port must be plain ASCII digits from
// 1 to 65535; 4294970602 is 2^32 + 3306, which wrapped to 32 bits would look like the default
// port.
INSTANTIATE_TEST_SUITE_P(
    Casos, EnderecoServidorTest,
    testing::Values(
        TCasoEndereco{"servidor", "servidor", 3306, ""},
        TCasoEndereco{"192.168.0.10:3307", "192.168.0.10", 3307, ""},
        TCasoEndereco{"  servidor:1  ", "servidor", 1, ""}, TCasoEndereco{"h:65535", "h", 65535, ""},
        TCasoEndereco{"h:03307", "h", 3307, ""}, TCasoEndereco{"sérvidor:3310", "sérvidor", 3310, ""},
        // Each of these once reached a name lookup (the colon dropped, "habc")
        // or the default port.
        TCasoEndereco{"h:abc", nullptr, 0, PortaRuim}, TCasoEndereco{"h:", nullptr, 0, PortaRuim},
        TCasoEndereco{"h:-1", nullptr, 0, PortaRuim}, TCasoEndereco{"h:+80", nullptr, 0, PortaRuim},
        TCasoEndereco{"h:1:2", nullptr, 0, PortaRuim}, TCasoEndereco{"h:12ab", nullptr, 0, PortaRuim},
        TCasoEndereco{"h:0", nullptr, 0, PortaRuim}, TCasoEndereco{"h:65536", nullptr, 0, PortaRuim},
        TCasoEndereco{"h:4294970602", nullptr, 0, PortaRuim},
        TCasoEndereco{"h:99999999999999999999", nullptr, 0, PortaRuim},
        TCasoEndereco{"h:٣٣٠٦", nullptr, 0, PortaRuim}, // digits, but not 0-9
        TCasoEndereco{"h: 80", nullptr, 0, PortaRuim}, TCasoEndereco{":3306", nullptr, 0, SemHost},
        TCasoEndereco{"", nullptr, 0, SemHost}, TCasoEndereco{"   ", nullptr, 0, SemHost},
        TCasoEndereco{"::1", nullptr, 0, SemHost}, TCasoEndereco{"ser vidor", nullptr, 0, Espacos},
        TCasoEndereco{"h\tx:3306", nullptr, 0, Espacos}, TCasoEndereco{"h\x1b:3306", nullptr, 0, Espacos}));

// The overload taking an address already read keeps the host's case, and keeps the database, user
// and password as given, spaces included; the default timeout is 15. Endereco leaves out the port
// when it is 3306 and writes it otherwise.
TEST(ConnectionParamTest, AnAddressAlreadyReadIsCarriedAsItIs) {
  const TEnderecoServidor E = TEnderecoServidor::Ler(QStringLiteral("Host:3310"));
  const IConnectionParamPtr P =
      TConnectionParam::Get(E, QStringLiteral("Loja "), QStringLiteral("Root"), QStringLiteral(" s3nha "));
  EXPECT_EQ(P->GetServidor(), QStringLiteral("Host"));
  EXPECT_EQ(P->GetPorta(), 3310);
  EXPECT_EQ(P->GetDatabase(), QStringLiteral("Loja "));
  EXPECT_EQ(P->GetUsuario(), QStringLiteral("Root"));
  EXPECT_EQ(P->GetSenha(), QStringLiteral(" s3nha "));
  EXPECT_EQ(P->GetTimeOut(), 15);
  EXPECT_EQ(TConnectionParam::Endereco(*TConnectionParam::Get("h:3306", "b", "u", "s")), QStringLiteral("h"));
  EXPECT_EQ(TConnectionParam::Endereco(*TConnectionParam::Get("h:3307", "b", "u", "s")),
            QStringLiteral("h:3307"));
}

// An explicit timeout is kept, and a host with no port still gets 3306; New takes the timeout in
// the same position.
TEST(ConnectionParamTest, GivenTimeOutIsKept) {
  const IConnectionParamPtr P =
      TConnectionParam::Get(QStringLiteral("h"), QString(), QStringLiteral("u"), QStringLiteral("p"), 1);
  EXPECT_EQ(P->GetTimeOut(), 1);
  EXPECT_EQ(P->GetPorta(), 3306);
  EXPECT_EQ(TConnectionParam::New(QStringLiteral("h"), {}, {}, {}, 7)->GetTimeOut(), 7);
}

} // namespace
