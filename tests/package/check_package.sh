#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what the desktop reads
# (launcher, AppStream metadata, icons, manual page), then makes the Debian
# package and checks its contents, its dependencies and that the unpacked
# program runs.
#   check_package.sh BUILD_DIR VERSION
set -euo pipefail

build=$(cd "$1" && pwd)
version=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
app=org.zelvo.Zelvo
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# --- The installed files -----------------------------------------------------
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

expected_files() {
  echo bin/zelvo
  echo share/applications/$app.desktop
  echo share/metainfo/$app.metainfo.xml
  echo share/icons/hicolor/scalable/apps/$app.svg
  for size in 16 24 32 48 64 128 256; do
    echo share/icons/hicolor/${size}x${size}/apps/$app.png
  done
  echo share/man/man1/zelvo.1.gz
  echo share/doc/zelvo/changelog.gz
  echo share/doc/zelvo/copyright
}
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
if [ "$installed" != "$(expected_files | sort)" ]; then
  fail "installed files differ from the expected ones:"
  diff <(expected_files | sort) <(echo "$installed") >&2 || true
fi

out=$(desktop-file-validate "$prefix/share/applications/$app.desktop" 2>&1) || fail "desktop-file-validate failed"
[ -z "$out" ] || fail "desktop-file-validate: $out"

out=$(appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" 2>&1) \
  || fail "appstreamcli validate failed: $out"
if grep -Eq '^(E|W|I):' <<<"$out"; then fail "appstreamcli validate: $out"; fi
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$app.metainfo.xml" \
  || fail "the metadata's release is not $version"

for size in 16 24 32 48 64 128 256; do
  got=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "not a PNG")' \
        "$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png")
  [ "$got" = "${size}x${size}" ] || fail "the ${size}px icon is $got"
done

man=$(zcat "$prefix/share/man/man1/zelvo.1.gz")
for word in '\-\-help' '\-\-version' '.local/share/zelvo' '.config/zelvo' '.cache/zelvo' XDG_DATA_HOME; do
  grep -qF -- "$word" <<<"$man" || fail "the manual page does not mention $word"
done

# --- The package -------------------------------------------------------------
(cd "$work" && cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1) \
  || { cat "$work/cpack.log" >&2; fail "cpack failed"; exit 1; }
deb=$work/pkg/zelvo_${version}_amd64.deb
[ -f "$deb" ] || { ls "$work/pkg" >&2; fail "no $deb"; exit 1; }

packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort)
if [ "$packaged" != "$(expected_files | sort)" ]; then
  fail "the package's files differ from the expected ones:"
  diff <(expected_files | sort) <(echo "$packaged") >&2 || true
fi
if dpkg-deb -c "$deb" | grep -E "$build|CMakeFiles|_CPack|\.o$|\.a$" >&2; then
  fail "the package holds parts of the build tree"
fi

depends=$(dpkg-deb -f "$deb" Depends)
depended=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for lib in libc6 libstdc++6 libgtk-3-0 libgtkmm-3.0-1v5 libwebkit2gtk-4.1-0 libsoup-3.0-0 libxml2 libicu72; do
  grep -qxF "$lib" <<<"$depended" || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"

root=$work/root
dpkg-deb -x "$deb" "$root"
got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/zelvo" --version) || fail "the unpacked zelvo --version failed"
[ "$got" = "Zelvo $version" ] || fail "the unpacked zelvo --version says: $got"
if readelf -S "$root/usr/bin/zelvo" | grep -q '\.symtab'; then fail "the packaged program is not stripped"; fi

if command -v lintian >/dev/null; then
  lint=$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)
  echo "$lint"
  if grep -q '^E:' <<<"$lint"; then fail "lintian reports errors"; fi
else
  echo "lintian is not installed; its check is skipped"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package zelvo_${version}_amd64.deb: all checks passed"
