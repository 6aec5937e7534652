# Deployment values of the maker, defined once. They are compiled into the programs
# through the generated header KapBuildSettings.h; change them with -D at configure time.

# Default database credentials of the retail system. The enciphered text deciphers,
# with the stored-password key, to the plain fallback password below.
set(KAP_DATABASE_USUARIO_PADRAO "root" CACHE STRING "Default database user")
set(KAP_SENHA_PADRAO_CIFRADA "5AC2A8B7B9AA8B559C44" CACHE STRING
    "Built-in enciphered default database password (stored-password key)")
set(KAP_SENHA_PADRAO "908172xqv" CACHE STRING
    "Plain default database password, used when the enciphered one cannot be read")

# Cipher keys.
set(KAP_CHAVE_SENHAS "QZW" CACHE STRING "Key of stored database and mail passwords")
set(KAP_CHAVE_CONF_VENDA "TRVQEL" CACHE STRING "Key of the sales configuration file")
set(KAP_CHAVE_SENHA_DO_DIA "RpUvKaWmB" CACHE STRING "Key of the typed password of the day")

# The maker's web addresses: main site, knowledge base (articles by number) and wiki.
set(KAP_URL_SITE "https://www.tolvkap.com.br" CACHE STRING "Maker's main site")
set(KAP_URL_BASE_CONHECIMENTO "https://ajuda.tolvkap.com.br/artigos" CACHE STRING
    "Maker's knowledge base; articles are this address + /<number>")
set(KAP_URL_WIKI "https://wiki.tolvkap.com.br" CACHE STRING "Maker's wiki")
set(KAP_URL_AJUDA_IP_SERVIDOR "${KAP_URL_WIKI}/instalacao/descobrir-ip-do-servidor" CACHE STRING "")
set(KAP_URL_SUPORTE_TECNICO "${KAP_URL_SITE}/area-do-cliente/suporte" CACHE STRING "")
set(KAP_URL_GRFINGER "${KAP_URL_BASE_CONHECIMENTO}/1041" CACHE STRING "")
set(KAP_URL_MIDAS "${KAP_URL_BASE_CONHECIMENTO}/1042" CACHE STRING "")
set(KAP_URL_FONTE_ORATOR "${KAP_URL_BASE_CONHECIMENTO}/1043" CACHE STRING "")
set(KAP_URL_DICA_TOLV "${KAP_URL_BASE_CONHECIMENTO}/1044" CACHE STRING "")
set(KAP_URL_SO_OBSOLETO "${KAP_URL_BASE_CONHECIMENTO}/1045" CACHE STRING "")
set(KAP_URL_PERDA_CONEXAO "${KAP_URL_BASE_CONHECIMENTO}/1046" CACHE STRING "")
set(KAP_URL_YOUTUBE_PLAYLIST
    "https://www.youtube.com/playlist?list=PLtolvkapdicatolv0000000000000000" CACHE STRING
    "Playlist of the maker's video channel (Internet shortcut)")
set(KAP_URL_YOUTUBE_FAVICON "http://www.youtube.com/favicon.ico" CACHE STRING
    "Icon of the Internet shortcut")

configure_file(${CMAKE_CURRENT_LIST_DIR}/KapBuildSettings.h.in
               ${CMAKE_BINARY_DIR}/generated/KapBuildSettings.h @ONLY)
# The same values for the scripts (tests, demo, benchmarks), quoted for the shell.
string(REPLACE "'" "'\\''" KAP_SENHA_PADRAO_SH "${KAP_SENHA_PADRAO}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.sh.in ${CMAKE_BINARY_DIR}/generated/BuildSettings.sh @ONLY)
