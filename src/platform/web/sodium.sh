#!/usr/bin/env bash
# Builds libsodium as a static WebAssembly library from Debian's own source package, once:
# the source comes through a private apt folder (its own source list, lists and cache), so the
# machine's apt set-up is neither read for sources nor changed. Result: OUT/lib/libsodium.a and
# OUT/include. Usage: sodium.sh OUT
set -euo pipefail
out=${1:?usage: sodium.sh OUT}
mkdir -p "$out"
out=$(cd "$out" && pwd)
if [ -f "$out/lib/libsodium.a" ] && [ -f "$out/include/sodium.h" ]; then exit 0; fi

apt=$out/apt
mkdir -p "$apt/sources" "$apt/lists/partial" "$apt/cache/archives/partial" "$out/src"
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
cat >"$apt/sources/debian-src.sources" <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
aptopts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/sources"
         -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
# apt drops to its own unprivileged user to download when started as root; that user cannot
# write into a build folder, so the download stays with the caller.
if [ "$(id -u)" = 0 ]; then aptopts+=(-o APT::Sandbox::User=root); fi

echo "libsodium for wasm: fetching Debian's source package"
apt-get "${aptopts[@]}" -qq update
(cd "$out/src" && apt-get "${aptopts[@]}" -qq source --download-only libsodium)
dsc=$(ls "$out"/src/libsodium_*.dsc | head -n 1)
rm -rf "$out/src/tree"
# apt has checked every file against the hashes of the archive's signed index (Signed-By
# above); the maintainer's own signature on the .dsc would need the Debian keyring as well.
dpkg-source --no-check -x "$dsc" "$out/src/tree" >/dev/null

echo "libsodium for wasm: building (once; cached in $out)"
cd "$out/src/tree"
./autogen.sh -s >autogen.log 2>&1 || { tail -n 30 autogen.log; exit 1; }
emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$out" --disable-shared \
  --without-pthreads --disable-ssp --disable-asm --enable-minimal=no \
  CFLAGS="-Os" >configure.log 2>&1 || { tail -n 30 configure.log; exit 1; }
emmake make -j"${JOBS:-8}" install >make.log 2>&1 || { tail -n 30 make.log; exit 1; }
test -f "$out/lib/libsodium.a"
