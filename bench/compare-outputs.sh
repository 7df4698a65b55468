#!/usr/bin/env bash
# Compares two folders written by vigilo-output-snapshot, one line per output.
#   bench/compare-outputs.sh BEFORE AFTER
# Data, settings, CSV and text files must be the same bytes. Qt 6.4 writes a
# PDF's creation date (not settable) and its embedded fonts in an order that
# changes from run to run, so PDFs are compared by what they show: page count,
# the text of `pdftotext -layout`, and every page rendered by `pdftoppm -r 72`
# to the same pixels (PNG hashes).
# Exits 1 when anything differs, 2 when it cannot compare at all.
set -uo pipefail

if [ $# -ne 2 ] || [ ! -d "$1" ] || [ ! -d "$2" ]; then
  echo "usage: $0 BEFORE_FOLDER AFTER_FOLDER" >&2
  exit 2
fi
for tool in cmp pdfinfo pdftotext pdftoppm sha256sum; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (poppler-utils, diffutils)" >&2; exit 2; }
done
a=$(cd "$1" && pwd)
b=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

pages_of() { pdfinfo "$1" 2>/dev/null | sed -n 's/^Pages: *//p'; }

# Renders one PDF into a folder and writes the hash of each page image,
# in page order, to hashes.
render() {
  mkdir -p "$2" &&
    pdftoppm -r 72 -png "$1" "$2/p" &&
    (cd "$2" && ls | sort -V | xargs -r sha256sum | cut -d' ' -f1) >"$2/../$(basename "$2").hashes"
}

# Prints why two PDFs differ, or nothing when they look the same.
pdf_difference() {
  local pa pb dir=$scratch/$3
  pa=$(pages_of "$1")
  pb=$(pages_of "$2")
  if [ -z "$pa" ] || [ -z "$pb" ]; then echo "unreadable PDF"; return; fi
  if [ "$pa" != "$pb" ]; then echo "$pa pages against $pb"; return; fi
  if ! cmp -s <(pdftotext -layout "$1" - 2>/dev/null) <(pdftotext -layout "$2" - 2>/dev/null); then
    echo "text differs"
    return
  fi
  mkdir -p "$dir"
  render "$1" "$dir/a" & local ra=$!
  render "$2" "$dir/b" & local rb=$!
  if ! wait "$ra" || ! wait "$rb"; then echo "cannot render"; return; fi
  if [ "$(wc -l <"$dir/a.hashes")" -ne "$pa" ]; then echo "rendered $(wc -l <"$dir/a.hashes") of $pa pages"; return; fi
  local first
  first=$(paste -d' ' "$dir/a.hashes" "$dir/b.hashes" | awk '$1 != $2 { print NR; exit }')
  [ -n "$first" ] && echo "pixels differ from page $first"
  rm -rf "$dir"
}

status=0
n=0
while IFS= read -r name; do
  n=$((n + 1))
  if [ ! -f "$a/$name" ]; then
    verdict="DIFFERENT (only in $2)"
  elif [ ! -f "$b/$name" ]; then
    verdict="DIFFERENT (only in $1)"
  elif [[ $name == *.pdf ]]; then
    why=$(pdf_difference "$a/$name" "$b/$name" "$n")
    if [ -z "$why" ]; then verdict="same ($(pages_of "$a/$name") pages)"; else verdict="DIFFERENT ($why)"; fi
  elif cmp -s "$a/$name" "$b/$name"; then
    verdict="same"
  else
    verdict="DIFFERENT ($(cmp "$a/$name" "$b/$name" 2>&1 | head -1))"
  fi
  [[ $verdict == same* ]] || status=1
  printf '%-40s %s\n' "$name" "$verdict"
done < <( (cd "$a" && find . -type f; cd "$b" && find . -type f) | sed 's|^\./||' | LC_ALL=C sort -u)

if [ "$n" -eq 0 ]; then
  echo "no outputs in either folder" >&2
  exit 2
fi
exit $status
