#!/bin/sh
# deb_test.sh BUILD VERSION: the Debian package of the build holds the files
# make install puts in place, under /usr, depends on ncursesw, lintian finds
# no error and no warning in it, and the jox taken out of it runs.
set -u
. "$(dirname "$0")/checks.sh"
build=$1
version=$2
scratch_folder

(cd "$build" && cpack -G DEB -B "$dir" >"$dir/cpack.log" 2>&1) || { cat "$dir/cpack.log" >&2; exit 1; }
deb=$dir/jox_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { fail "no $deb"; ls "$dir" >&2; exit 1; }

[ "$(dpkg-deb -f "$deb" Package)" = jox ] || fail "package name $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
case ", $depends," in
  *", libncursesw6 "* | *", libncursesw6,"*) ;;
  *) fail "Depends has no libncursesw6: $depends" ;;
esac

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sort >"$dir/files"
sort >"$dir/expected" <<'LIST'
./usr/bin/jox
./usr/bin/jox-config
./usr/share/doc/jox/changelog.gz
./usr/share/doc/jox/copyright
./usr/share/jox/jox.bash
./usr/share/jox/jox.fish
./usr/share/jox/jox.zsh
./usr/share/jox/jox15.cfg
./usr/share/man/man1/jox-config.1.gz
./usr/share/man/man1/jox.1.gz
LIST
diff "$dir/expected" "$dir/files" >&2 || fail "the package holds other files"

# Lintian's errors (E:) and warnings (W:); its notes and the like stand.
if command -v lintian >/dev/null; then
  lintian "$deb" >"$dir/lintian" 2>"$dir/lintian.err"
  grep -E '^[EW]: ' "$dir/lintian" >&2 && fail "lintian has errors or warnings"
  grep -v 'running with root privileges' "$dir/lintian.err" >&2 && fail "lintian failed"
else
  echo "no lintian: the package is not checked by it (tools/ensure-deps installs it)" >&2
fi

dpkg-deb -x "$deb" "$dir/root"
shipped=$(setsid -w "$dir/root/usr/bin/jox" --version </dev/null 2>&1)
[ "$shipped" = "jox $version" ] || fail "the packaged jox says: $shipped"
cmp -s "$dir/root/usr/share/jox/jox15.cfg" "$build/jox15.cfg" || fail "the packaged jox15.cfg differs"

finish "Debian package"
