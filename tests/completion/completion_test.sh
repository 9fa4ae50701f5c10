#!/usr/bin/env bash
# Tab completion of quillomat-cli: calls the completion function the way bash
# does (COMP_WORDS, COMP_CWORD) with the library bash-completion loaded, and
# compares COMPREPLY with what it should offer.
#   completion_test.sh BIN_FOLDER COMPLETION_SCRIPT
set -uo pipefail

bin=$1
script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/data" "$work/runtime" "$work/files/dir1"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
export PATH=$bin:$PATH
touch "$work/files/dialog.txt" "$work/files/other.epub"

# A library of two books (two chapters, one chapter), and another library of three books.
cli() { quillomat-cli "$@" >/dev/null || { echo "quillomat-cli $* failed" >&2; exit 1; }; }
cli new-book
cli new-chapter 0
cli new-chapter 0
cli new-book
cli new-chapter 1
other=$work/other.dat
cli new-book --library "$other"
cli new-book --library "$other"
cli new-book --library "$other"

source /usr/share/bash-completion/bash_completion
source "$script"
cd "$work/files" || exit 1

failures=0
# check "command line, the cursor at its end" "expected replies, sorted, space-separated" [mode]
# mode "has": the replies include the expected ones (the full list is long).
check()
{
    local line=$1
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    check_words "$line" "${@:2}"
}

# The same with COMP_WORDS already set, for words that hold blanks.
check_words()
{
    local line=$1 expected=$2 mode=${3:-equal}
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _quillomat_cli
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ')
    got=${got% }
    if [[ $mode == has ]]; then
        local word
        for word in $expected; do
            if [[ " $got " != *" $word "* ]]; then
                echo "FAIL: '$line' offers [$got], without $word"
                failures=$((failures + 1))
                return
            fi
        done
    elif [[ $got != "$expected" ]]; then
        echo "FAIL: '$line' offers [$got], expected [$expected]"
        failures=$((failures + 1))
    fi
}

check "quillomat-cli " "list new-book speak-file render import-book export-audiobook install-voice voices" has
check "quillomat-cli spe" "speak-file"
check "quillomat-cli --v" "--version"
check "quillomat-cli delete-chapter " "0 1"
check "quillomat-cli delete-chapter 0 " "0 1"
check "quillomat-cli delete-chapter 1 " "0"
check "quillomat-cli delete-chapter 0 --text " "0 1"
check "quillomat-cli render 0 1 " "0 1"
check "quillomat-cli delete-book --library $other " "0 1 2"
check "quillomat-cli import-web https://example.org/ --book " "0 1"
check "quillomat-cli speak-file --o" "--out"
check "quillomat-cli delete-book 0 --" "--audio --conf --library --text"
check "quillomat-cli render 0 --" "--changed-only --conf --jobs --library --subtitles"
check "quillomat-cli speak-file --format " "mp3 wav"
check "quillomat-cli speak-file note.txt --voice Eng" 'English\ \(America\) English\ \(Great\ Britain\)' has
COMP_WORDS=(quillomat-cli speak-file --voice 'English\ (America,')
check_words 'quillomat-cli speak-file --voice English\ (America,' 'English\ \(America\,\ New\ York\ City\)'
check "quillomat-cli speak-file d" "dialog.txt dir1"
check "quillomat-cli speak-file note.txt --out di" "dialog.txt dir1"
check "quillomat-cli import-book o" "other.epub"
# Only books (and folders) are offered to import-book.
check "quillomat-cli import-book d" "dir1"
check "quillomat-cli list --conf " "dialog.txt dir1 other.epub"
check "quillomat-cli speak-file note.txt --speed " ""
# install-voice: files, and the keys of the catalogue (a local one: read as it is,
# no network), the configured one or the one given.
mkdir -p "$work/catalogue" "$work/other-catalogue" "$XDG_CONFIG_HOME/Velmoro"
entry() { printf '"%s": {"language": {"code": "en_US"}, "files": {"v.onnx": {"size_bytes": 1, "md5_digest": "0123456789abcdef0123456789abcdef"}}}' "$1"; }
echo "{$(entry en_US-amy-low), $(entry en_GB-bob-medium), $(entry de_DE-eva-high)}" >"$work/catalogue/voices.json"
echo "{$(entry dk_DK-other-low)}" >"$work/other-catalogue/voices.json"
printf '[VOICES]\nCATALOGUE=%s\n' "$work/catalogue" >"$XDG_CONFIG_HOME/Velmoro/Quillomat.ini"
check "quillomat-cli install-voice en_" "en_GB-bob-medium en_US-amy-low"
check "quillomat-cli install-voice d" "de_DE-eva-high dialog.txt dir1"
check "quillomat-cli install-voice --catalogue $work/other-catalogue d" "dialog.txt dir1 dk_DK-other-low"
check "quillomat-cli voices --" "--available --cached --catalogue --keys-only --language"
check "quillomat-cli voices --available --language " ""
check "quillomat-cli toc 0 " ""
# The day's first change kept a backup, which restore-library offers by its name.
backups=$(quillomat-cli backups | awk -F '\t' '{ n = split($4, part, "/"); print part[n] }' | sort | tr '\n' ' ')
backups=${backups% }
[[ $backups == quill.dat.* ]] || { echo "FAIL: no backup listed: [$backups]"; failures=$((failures + 1)); }
check "quillomat-cli restore-library " "$backups"

# A command and options that the completion has never heard of complete from
# --help alone: a stand-in program with one more command.
mkdir -p "$work/newer"
cat >"$work/newer/quillomat-cli" <<'HELP'
#!/bin/sh
if [ "$1" = list ]; then exec REAL_PROGRAM "$@"; fi
cat <<'TEXT'
Usage: quillomat-cli [options]

Library commands (indices start at 0, as "list" prints them):
  list                                   print every book (B) and chapter (C), tab-separated
Options: --library FILE (the library data file), --conf FILE (the configuration file)

Publishing:
  publish-book BOOK SHELF_PATH [--plan PLAN_FILE] [--stride N] [--loud]
                                         a command the completion does not know
TEXT
HELP
sed -i "s|REAL_PROGRAM|$bin/quillomat-cli|" "$work/newer/quillomat-cli"
chmod +x "$work/newer/quillomat-cli"
PATH=$work/newer:$PATH
check "quillomat-cli p" "publish-book"
check "quillomat-cli publish-book --" "--conf --library --loud --plan --stride"
check "quillomat-cli publish-book " "0 1"
check "quillomat-cli publish-book 1 o" "other.epub"
check "quillomat-cli publish-book --plan d" "dialog.txt dir1"
check "quillomat-cli publish-book --stride " ""
check "quillomat-cli publish-book --stride 2 --loud " "0 1"
check "quillomat-cli list --" "--conf --library"

if ((failures > 0)); then
    echo "$failures completion case(s) failed"
    exit 1
fi
echo "all completion cases pass"
