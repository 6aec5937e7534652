# What the scripts that build share. Source it from a script of scripts/ or bench/:
#
#   . "$(dirname "$0")/lib/comum.sh"
#   kap_preparar            # machine set-up, then the build folder configured
#   cmake --build "$BUILD" --target ...
#
# BUILD is the build folder (KAP_BUILD_DIR, relative to the source folder; default
# build/), as an absolute path; KAP_CMAKE_ARGS adds arguments to the configure step. After
# kap_preparar (or kap_valores_do_build alone, for a folder already built) the values
# of the build are set: KAP_SENHA_PADRAO, the default database password the programs
# were built with, which the throw-away servers of scripts/testdb get as their root
# password (KAP_TESTDB_SENHA).

KAP_RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=$(cd "$KAP_RAIZ" && realpath -m "${KAP_BUILD_DIR:-build}")

kap_preparar() {
  (cd "$KAP_RAIZ" && scripts/setup)
  # shellcheck disable=SC2086 # KAP_CMAKE_ARGS holds several arguments
  cmake -S "$KAP_RAIZ" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KAP_CMAKE_ARGS:-} >/dev/null
  kap_valores_do_build
}

kap_valores_do_build() {
  local valores=$BUILD/generated/BuildSettings.sh
  [ -f "$valores" ] || { echo "$(basename "$0"): $BUILD is not configured (no $valores)" >&2; exit 2; }
  # shellcheck source=/dev/null
  . "$valores"
  export KAP_TESTDB_SENHA=$KAP_SENHA_PADRAO
}
