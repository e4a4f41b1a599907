#!/usr/bin/env bash
# The command line's query mode, run as a user runs it: output, errors and
# exit statuses. Usage: query_command_test.sh PATH_TO_VANTORY
set -u
vantory=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check NAME EXPECTED_STATUS EXPECTED_STDOUT STDERR_PATTERN -- COMMAND...
# An expected stdout of * is a pattern for grep -E instead: *PATTERN. An
# empty STDERR_PATTERN means nothing on stderr, * anything.
check() {
  local name=$1 status=$2 stdout=$3 stderr=$4
  shift 5
  "$@" >"$work/out" 2>"$work/err"
  local actual=$?
  local stdout_ok=1
  if [[ $stdout == \** ]]; then
    grep -qE -- "${stdout#\*}" "$work/out" || stdout_ok=0
  elif [[ "$(cat "$work/out")" != "$stdout" ]]; then
    stdout_ok=0
  fi
  local stderr_ok=1
  if [[ -z $stderr ]]; then
    [[ ! -s $work/err ]] || stderr_ok=0
  elif [[ $stderr != '*' ]]; then
    grep -qE -- "$stderr" "$work/err" || stderr_ok=0
  fi
  if [[ $actual != "$status" || $stdout_ok == 0 || $stderr_ok == 0 ]]; then
    echo "FAIL $name: status $actual, stdout [$(cat "$work/out")], stderr [$(cat "$work/err")]"
    failures=$((failures + 1))
  fi
}

# The lenient dialect: a comment, single quotes, a bare word.
printf '{"a": [1, 2.5, {"b": "x"}], // note\n "c": '\''y'\'', "d": bare}' >"$work/doc.json"
printf '{"n": 1}\n{"n": 2}\n' >"$work/lines.json"
printf '{"a": [1,\n' >"$work/broken.json"

check values 0 $'1\n2.5\n{"b":"x"}' '' -- "$vantory" --query '$.a[*]' "$work/doc.json"
check paths 0 "\$['a'][2]['b']" '' -- "$vantory" --query '$..b' --paths "$work/doc.json"
check dialect 0 $'"y"\n"bare"' '' -- "$vantory" --query '$["c","d"]' "$work/doc.json"
check nothing_selected 0 '' '' -- "$vantory" --query '$.missing' "$work/doc.json"
check invalid_query 2 '' '^vantory: invalid query at column 5: ' \
  -- "$vantory" --query '$.a.' "$work/doc.json"
check invalid_before_reading 2 '' 'invalid query' -- "$vantory" --query '$[01]' "$work/none.json"
check missing_file 1 '' '^vantory: Cannot open .*none.json: ' \
  -- "$vantory" --query '$' "$work/none.json"
check folder 1 '' '^vantory: Cannot open ' -- "$vantory" --query '$' "$work"
check syntax_error 1 '' 'broken.json: Invalid JSON object' \
  -- "$vantory" --query '$' "$work/broken.json"
check json_lines_stdin 0 $'1\n2' '' \
  -- bash -c "\"$vantory\" --query '\$[*].n' - <\"$work/lines.json\""
check stdin_by_default 0 '[{"n":1},{"n":2}]' '' \
  -- bash -c "\"$vantory\" --query '\$' <\"$work/lines.json\""
check paths_alone 1 '' '--paths needs --query' -- "$vantory" --paths "$work/doc.json"
check version_without_display 0 '*^Vantory [0-9]' '' \
  -- env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$vantory" --version
check help_without_display 0 '*--query <QUERY>' '' \
  -- env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$vantory" --help
# Qt's own options are left to the application object, then read again.
check qt_option_then_version 0 '*^Vantory [0-9]' '*' \
  -- env QT_QPA_PLATFORM=offscreen "$vantory" -platform offscreen --version
check unknown_option 1 '' "Unknown option 'bogus'" \
  -- env QT_QPA_PLATFORM=offscreen "$vantory" --bogus
check query_without_display 0 '1' '' \
  -- env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$vantory" --query '$.a[0]' "$work/doc.json"

exit $((failures > 0))
