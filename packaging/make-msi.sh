#!/bin/bash
# Makes the MSI package beside the zip and the setup program:
#   make-msi.sh <Windows build folder> <version>
# The files are those `cmake --install` puts in place (the same as the zip's),
# plus the marker by which the program knows it is installed; wixl-heat lists
# them as components of Program Files\Vigilo, wixl (msitools) builds the
# package from vigilo.wxs. Writes <build>/vigilo-<version>-win64.msi.
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in wixl wixl-heat msiinfo msibuild; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (Debian: apt-get install wixl msitools)" >&2; exit 1; }
done

stage=$build/msi/files
rm -rf "$build/msi"
mkdir -p "$stage"
cmake --install "$build" --prefix "$stage" --strip >/dev/null
cp "$here/installed.txt" "$stage/"

find "$stage" -type f | LC_ALL=C sort |
  wixl-heat --prefix "$stage/" --directory-ref INSTALLDIR --component-group VigiloFiles \
            --var var.SourceDir --win64 > "$build/msi/files.wxs"
out=$build/vigilo-$version-win64.msi
rm -f "$out"
(cd "$build/msi" && wixl --arch x64 -D Win64=yes -D SourceDir=files -D Version="$version" -o "$out" \
   "$here/vigilo.wxs" files.wxs)
[ -s "$out" ] || { echo "wixl made no $out" >&2; exit 1; }

# The Start menu entries' names, as the setup program has them, and the
# Japanese code page for every text of the package.
tables=$build/msi/tables
mkdir -p "$tables"
printf '\r\n\r\n932\t_ForceCodepage\r\n' > "$tables/_ForceCodepage.idt"
msiinfo export "$out" Shortcut |
  sed -e 's/\t@PROGRAM@\t/\tVIGILO~1.LNK|Vigilo 定期テスト監督\t/' \
      -e 's/\t@MANUAL@\t/\tVIGILO~2.LNK|Vigilo 説明書\t/' > "$tables/Shortcut.idt"
grep -q '定期テスト監督' "$tables/Shortcut.idt" && grep -q '説明書' "$tables/Shortcut.idt" ||
  { echo "the shortcuts of $out were not found" >&2; exit 1; }
(cd "$tables" && msibuild "$out" -i _ForceCodepage.idt && msibuild "$out" -i Shortcut.idt)
echo "$out: $(stat -c %s "$out") bytes"
