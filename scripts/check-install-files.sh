#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the files an installation holds beside the programs: the desktop entry
# (desktop-file-validate), the AppStream metadata (appstreamcli --strict), the schedule file type
# (update-mime-database, and that sample schedules are detected by their bytes alone), the manual
# pages (rendered by man without warnings) and the shell completion (parsed by bash).
set -euo pipefail
cd "$(dirname "$0")/.."
id=io.github.marvend.Marvend
status=0
fail() { echo "check-install-files: $*" >&2; status=1; }

desktop-file-validate "resources/$id.desktop" || fail "desktop entry"
appstreamcli validate --strict --no-net "resources/$id.metainfo.xml" || fail "AppStream metadata"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/mime/packages"
cp "resources/$id.mime.xml" "$work/mime/packages/$id.xml"
update-mime-database "$work/mime" >/dev/null 2>&1 || fail "schedule file type"
for sample in fuzz/corpus/schedule_reader/*.mvd; do
    # Without the extension only the header bytes can tell.
    cp "$sample" "$work/sample"
    type=$(XDG_DATA_DIRS="$work:/usr/share" gio info -a standard::content-type "$work/sample" |
        awk '/content-type/ {print $2}')
    [ "$type" = application/x-marvend-schedule ] || fail "$sample is detected as $type"
done

for page in resources/man/*.1; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
done
bash -n resources/completions/marvend-cli.bash || fail "bash completion"
[ $status -eq 0 ] && echo "Install files are valid."
exit $status
