#!/usr/bin/env bash
# Starts a throw-away test server on a loopback address, measures writing and reading
# file pieces through TDatabase (bench_leitura_blob) and stops the server again.
#
#   bench/leitura_blob.sh [ADDRESS] [PIECES] [PIECE_KIB]     (default 127.0.0.9 32 1024)
# Run from the source folder after building into build/ (KAP_BUILD_DIR to change).
set -euo pipefail
. "$(dirname "$0")/../scripts/lib/comum.sh"
cd "$KAP_RAIZ"
kap_valores_do_build
ADDR=${1:-127.0.0.9}
[[ $ADDR =~ ^127\. ]] || { echo "only loopback addresses" >&2; exit 2; }
DIR=$(mktemp -d /tmp/kap-bench-blob.XXXXXX)
trap 'scripts/testdb stop --dir "$DIR"' EXIT
scripts/testdb start --dir "$DIR" "$ADDR" >/dev/null
"$BUILD/bench/bench_leitura_blob" "$ADDR" "$(cat "$DIR/srv-$ADDR/senha")" "${2:-32}" "${3:-1024}"
