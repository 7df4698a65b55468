#!/usr/bin/env bash
# Makes (once) the Wine prefix the Windows build's tests and the program run
# in: Japanese Windows (code page 932, from a ja_JP.UTF-8 Unix locale), the
# Windows Japanese font names mapped to the IPA fonts Debian ships, and no
# Mono or Gecko prompts.
#   tools/windows/wine-prefix.sh WINEPREFIX
set -euo pipefail
export WINEPREFIX=$(realpath -m "${1:?usage: $0 WINEPREFIX}")
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=ja_JP.UTF-8
ready="$WINEPREFIX/.vigilo-ready"
stamp=$(sha1sum "$0" | cut -d' ' -f1)
[ "$(cat "$ready" 2>/dev/null)" = "$stamp" ] && exit 0

# Wine maps Japanese file names through the Unix locale.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi

mkdir -p "$WINEPREFIX"
wine wineboot -i >/dev/null 2>&1
# Every Japanese Windows has these faces; here the IPA fonts (found by Wine
# through fontconfig) take their names: as families of their own that a
# program finds when it lists the fonts (Replacements), and as substitutes
# for Wine's own dialogs.
reg=$(mktemp --suffix=.reg)
cat > "$reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"ＭＳ Ｐゴシック"="IPAPGothic"
"ＭＳ ゴシック"="IPAGothic"
"ＭＳ 明朝"="IPAMincho"
"ＭＳ Ｐ明朝"="IPAPMincho"
"MS PGothic"="IPAPGothic"
"MS Gothic"="IPAGothic"
"MS Mincho"="IPAMincho"
"MS UI Gothic"="IPAPGothic"
"Yu Gothic UI"="IPAPGothic"
"Meiryo UI"="IPAPGothic"
"MS Shell Dlg"="IPAPGothic"
"MS Shell Dlg 2"="IPAPGothic"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"ＭＳ Ｐゴシック"="IPAPGothic"
"ＭＳ ゴシック"="IPAGothic"
"ＭＳ 明朝"="IPAMincho"
"ＭＳ Ｐ明朝"="IPAPMincho"
"MS UI Gothic"="IPAPGothic"
REG
# regedit reads a .reg file in the ANSI code page (932 here).
iconv -f UTF-8 -t CP932 "$reg" > "$reg.sjis"
wine regedit /S "Z:${reg//\//\\}.sjis" 2>/dev/null || wine regedit /S "$(winepath -w "$reg.sjis")"
rm -f "$reg" "$reg.sjis"
# Written to disk when the last Wine process of the prefix ends.
echo "$stamp" > "$ready"
