#!/usr/bin/env bash
# Benchmark of the dictionary server on a generated dictionary (default 50,000 entries):
#   - bulk load through the server module, 100 entries per request, beside BaseX's own
#     CREATE DB of the same entries from one file;
#   - record read latency (GET /vrn/{dict}/entry/{id});
#   - result-list queries on orth: starts-with (full scan) and the full-text template.
# Starts a private server (build/bin/varnel-server) in a temporary folder and stops it at the end.
#
#   bench/server_bench.sh [--build DIR] [--entries N] [--reads N]
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VARNEL_BUILD:-build}"
ENTRIES=50000
READS=1000
while [ $# -gt 0 ]; do
  case "$1" in
    --build) BUILD="$2"; shift 2 ;;
    --entries) ENTRIES="$2"; shift 2 ;;
    --reads) READS="$2"; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac
SERVER="$BUILD/bin/varnel-server"
[ -x "$SERVER" ] || { echo "build first: $SERVER missing" >&2; exit 1; }

TMP="$(mktemp -d)"
PORT=$(( 20000 + RANDOM % 20000 ))
cleanup() { "$SERVER" stop --data "$TMP/server" >/dev/null 2>&1 || true; rm -rf "$TMP"; }
trap cleanup EXIT

"$SERVER" start --data "$TMP/server" --port "$PORT" > "$TMP/start.log"
URL="http://127.0.0.1:$PORT"
PW="$(sed -n 's/^password=//p' "$TMP/server/admin-credentials")"
printf 'user = "admin:%s"\n' "$PW" > "$TMP/admin.curlrc"
DICT=bench
now() { date +%s.%N; }
calc() { awk "BEGIN { print $1 }"; }
secs() { calc "$2 - $1"; }
urlencode() {   # percent-encodes every byte but unreserved ASCII
  local LC_ALL=C s="$1" i c out=""
  for (( i = 0; i < ${#s}; i++ )); do
    c="${s:i:1}"
    case "$c" in [A-Za-z0-9._~-]) out+="$c" ;; *) out+="$(printf '%%%02X' "'$c")" ;; esac
  done
  printf '%s' "$out"
}

# --- generate the dictionary: one TEI file and batches of 100 ----------------------------------
mkdir -p "$TMP/bx" "$TMP/batches"; touch "$TMP/bx/.basexhome"
(cd "$TMP/bx" && basex -b "n=$ENTRIES" -b "out=$TMP" -q '
  declare variable $n external; declare variable $out external;
  let $syl := ("ab", "ba", "dar", "ka", "mi", "na", "pur", "sa", "ta", "zu", "ḫā", "šī", "ǧa", "ro", "le", "ve")
  let $entries :=
    for $i in 1 to xs:integer($n)
    let $orth := string-join(($syl[$i mod 16 + 1], $syl[($i idiv 16) mod 16 + 1], $syl[($i idiv 256) mod 16 + 1],
                              $syl[($i idiv 4096) mod 16 + 1]))
    return <entry xmlns="http://www.tei-c.org/ns/1.0" xml:id="b{ $i }"><form type="lemma"><orth xml:lang="fa-Latn-x-dmg">{
      $orth }</orth></form> <gramGrp><gram type="pos">{ ("noun", "verb", "adj")[$i mod 3 + 1] }</gram></gramGrp><sense>
      <cit type="translation" xml:lang="en"><quote>meaning { $i } of { $orth }</quote></cit></sense></entry>
  return (
    file:write($out || "/dict.xml", <TEI xmlns="http://www.tei-c.org/ns/1.0"><text><body><div type="entries">{
      $entries }</div></body></text></TEI>, map { "indent": "no" }),
    for $b in 0 to (count($entries) - 1) idiv 100
    return file:write($out || "/batches/" || format-integer($b, "00000") || ".xml",
      <entries xmlns="http://www.tei-c.org/ns/1.0">{ subsequence($entries, $b * 100 + 1, 100) }</entries>,
      map { "indent": "no", "omit-xml-declaration": "yes" })
  )' 2>&1 | grep -v '^\[warning\]' || true)
echo "generated $ENTRIES entries ($(du -h "$TMP/dict.xml" | cut -f1)), $(ls "$TMP/batches" | wc -l) batches"

# --- a user and the profile ----------------------------------------------------------------------
HASH="$(printf 'bench' | sha256sum | cut -d' ' -f1 | tr 'a-f' 'A-F')"
printf '<user name="bench" dict="%s" type="su" pw="%s" dt=""/>' "$DICT" "$HASH" > "$TMP/user.xml"
curl -sf -K "$TMP/admin.curlrc" -H 'Content-Type: application/xml' --data-binary "@$TMP/user.xml" "$URL/vrn_users" >/dev/null
AUTHO="autho: bench:$HASH"
printf '<profile xml:id="dictProfile"><tableName label="%s" split-every="10000">%s</tableName></profile>' "$DICT" "$DICT" \
  > "$TMP/profile.xml"
curl -sf -X PUT -H "$AUTHO" -H 'Content-Type: application/xml' --data-binary "@$TMP/profile.xml" \
  "$URL/vrn/${DICT}__prof/profile/dictProfile" >/dev/null

# --- bulk load through the module ------------------------------------------------------------------
t0="$(now)"
for f in "$TMP"/batches/*.xml; do
  curl -sf -K "$TMP/admin.curlrc" -H 'Content-Type: text/plain; charset=UTF-8' --data-binary "@$f" \
    "$URL/vrn_bulk_load/$DICT/entry" >/dev/null || { echo "bulk load failed at $f" >&2; exit 1; }
done
t1="$(now)"
curl -sf -X POST -K "$TMP/admin.curlrc" "$URL/vrn_optimize/$DICT" >/dev/null
t2="$(now)"
load="$(secs "$t0" "$t1")"; opt="$(secs "$t1" "$t2")"

# --- BaseX's own CREATE DB from one file, with the same options --------------------------------------
t3="$(now)"
curl -sf -K "$TMP/admin.curlrc" "$URL/rest?query=$(urlencode "db:create('benchfile', '$TMP/dict.xml', 'dict.xml', map { 'chop': false(), 'ftindex': true(), 'updindex': true() })")" \
  >/dev/null || { echo "CREATE DB failed" >&2; exit 1; }
t4="$(now)"
create="$(secs "$t3" "$t4")"

# --- record reads -------------------------------------------------------------------------------------
: > "$TMP/urls"
for i in $(seq 1 "$READS"); do
  echo "url = \"$URL/vrn/$DICT/entry/b$(( (i * 7919) % ENTRIES + 1 ))\"" >> "$TMP/urls"
  echo "output = /dev/null" >> "$TMP/urls"
done
curl -s -H "$AUTHO" -w '%{time_total}\n' -K "$TMP/urls" > "$TMP/read.times"
read_stats="$(sort -n "$TMP/read.times" | awk '{a[NR]=$1; s+=$1} END {printf "mean %.1f ms, median %.1f ms, p95 %.1f ms", s/NR*1000, a[int(NR/2)+1]*1000, a[int(NR*0.95)]*1000}')"

# --- the front's own cost: a trivial route (user status) -------------------------------------------
: > "$TMP/urls0"
for i in $(seq 1 100); do echo "url = \"$URL/vrn_user/$DICT\"" >> "$TMP/urls0"; echo "output = /dev/null" >> "$TMP/urls0"; done
curl -s -H "$AUTHO" -w '%{time_total}\n' -K "$TMP/urls0" > "$TMP/base.times"
base_stats="$(sort -n "$TMP/base.times" | awk '{a[NR]=$1; s+=$1} END {printf "mean %.1f ms, median %.1f ms", s/NR*1000, a[int(NR/2)+1]*1000}')"

# --- queries ---------------------------------------------------------------------------------------------
query_ms() {   # query text -> "ms hits" of the best of 5 runs
  local enc best=999999 t hits
  enc="$(urlencode "$1")"
  for _ in 1 2 3 4 5; do
    t="$(curl -s -H "$AUTHO" -o "$TMP/q.out" -w '%{time_total}' "$URL/vrn/$DICT?q=$enc")"
    t="$(calc "$t * 1000")"
    if [ "$(calc "($t < $best) ? 1 : 0")" = 1 ]; then best="$t"; fi
  done
  hits="$(grep -o '<result ' "$TMP/q.out" | wc -l)"
  printf '%.1f ms, %d hits' "$best" "$hits"
}
NS="declare namespace tei = 'http://www.tei-c.org/ns/1.0';"
sw="$(query_ms "${NS}collection('$DICT')//tei:form/tei:orth[starts-with(., 'kada')]")"
ft="$(query_ms "${NS}collection('$DICT')//tei:form[@type='lemma']/tei:orth[text() contains text 'kada.*' using wildcards]")"
eq="$(query_ms "${NS}collection('$DICT')//tei:form/tei:orth[text() = 'baababab']")"

rate() { calc "$ENTRIES / $1"; }
printf '\nServer benchmark, %d entries (%s)\n' "$ENTRIES" "$(date -I)"
printf 'bulk load, 100 per request:  %6.1f s  (%6.0f entries/s); optimize afterwards %.1f s\n' "$load" "$(rate "$load")" "$opt"
printf 'CREATE DB from one file:     %6.1f s  (%6.0f entries/s)\n' "$create" "$(rate "$create")"
printf 'ratio bulk load / CREATE DB: %6.1f\n' "$(calc "($load + $opt) / $create")"
printf 'record read (%d reads):     %s\n' "$READS" "$read_stats"
printf 'baseline (GET /vrn_user):    %s\n' "$base_stats"
printf 'load average at the end:     %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
printf 'starts-with on orth:         %s\n' "$sw"
printf 'full-text wildcard on orth:  %s\n' "$ft"
printf 'equality on orth (index):    %s\n' "$eq"
