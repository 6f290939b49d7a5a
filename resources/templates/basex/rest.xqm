(:~
 : Dictionary server module of varnel.
 :
 : RESTXQ routes for records, versions, locks, users, queries, validation, bulk loading and
 : statistics of TEI dictionaries stored in BaseX. Only standard RESTXQ annotations and core
 : BaseX functions are used, so the file runs unchanged in the webapp folder of a BaseX HTTP
 : installation as well as behind varnel's own HTTP front.
 :
 : Storage layout for a dictionary D:
 :   D or D_1, D_2, ...   the records, in batch documents records/….xml (<records n="count">)
 :   D__prof              the profile record (xml:id "dictProfile")
 :   D__hist              older versions: <version type id dt user>{record}</version>
 :   D__lcks              locks: <lock id user dt/> inside the root element of the lock document
 :   D__skel              the document frame with the teiHeader
 :   vrn__users           dictionary users: <user name dict type pw dt/> (pw: SHA-256, upper-case hex)
 :
 : Dictionary users send the header "autho: name:HASH". Creating and listing users and bulk
 : loading need the BaseX administrator's Basic credentials, checked against BaseX's own user table.
 :)
module namespace vrn = 'urn:varnel:dictserver';

declare namespace rest = 'http://exquery.org/ns/restxq';
declare namespace output = 'http://www.w3.org/2010/xslt-xquery-serialization';
declare namespace http = 'http://expath.org/ns/http-client';
declare namespace tei = 'http://www.tei-c.org/ns/1.0';
declare namespace mods = 'http://www.loc.gov/mods/v3';
(: Hints for varnel's front; other servers ignore them. :)
declare namespace front = 'urn:varnel:front';

(:~ Name of the database holding the dictionary users. :)
declare variable $vrn:USERS := 'vrn__users';
(:~ Entries per entry database when the profile names no split-every. :)
declare variable $vrn:SPLIT-DEFAULT := 10000;
(:~ Time limit of a user query in seconds. :)
declare variable $vrn:QUERY-TIMEOUT := 10;
(:~ Time limit of building the display texts of one result list, in seconds. :)
declare variable $vrn:DISPLAY-TIMEOUT := 10;
(:~ Options of every database the module creates. :)
declare variable $vrn:DB-OPTIONS := map {
  'updindex': true(), 'textindex': true(), 'attrindex': true(), 'ftindex': true(), 'chop': false()
};
(: The indexes an entry database keeps, as vrn:db-index takes them. :)
declare variable $vrn:INDEX-OPTIONS := map { 'textindex': true(), 'attrindex': true(), 'ftindex': true() };
declare variable $vrn:COMPANIONS := ('__prof', '__hist', '__lcks', '__skel');
declare variable $vrn:RECORD-TYPES := ('entry', 'entryFree', 'cit');

(: ------------------------------------------------------------------------------------------ :)
(: Answers and errors                                                                          :)
(: ------------------------------------------------------------------------------------------ :)

(:~ An answer with a status and a plain text body. :)
declare function vrn:text($status as xs:integer, $text as xs:string) as item()+ {
  <rest:response>
    <http:response status="{ $status }">
      <http:header name="Content-Type" value="text/plain; charset=UTF-8"/>
    </http:response>
  </rest:response>,
  $text
};

(:~ An answer with a status and an XML body. :)
declare function vrn:xml($status as xs:integer, $body as node()) as item()+ {
  <rest:response>
    <http:response status="{ $status }">
      <http:header name="Content-Type" value="application/xml; charset=UTF-8"/>
    </http:response>
  </rest:response>,
  $body
};

(:~ Ends the request with an HTTP error status and a plain text message. :)
declare function vrn:fail($status as xs:integer, $text as xs:string) as empty-sequence() {
  error(QName('http://exquery.org/ns/restxq', 'error'), $text, $status)
};

(: ------------------------------------------------------------------------------------------ :)
(: Database access                                                                             :)
(: ------------------------------------------------------------------------------------------ :)

(: Every read and write of a database goes through these functions. BaseX locks the databases a
   query names literally and every database when a name is computed; varnel's own front replaces
   these functions per request by versions that name the request's databases literally, so that
   a request locks only its dictionary. Here they are the plain database functions. :)
declare function vrn:db-list() as xs:string* { db:list() };
declare function vrn:db-exists($db as xs:string) as xs:boolean { db:exists($db) };
declare function vrn:db-open($db as xs:string) as document-node()* { collection($db) };
declare function vrn:db-property($db as xs:string, $name as xs:string) as item()* { db:property($db, $name) };
declare function vrn:db-attribute($db as xs:string, $values as xs:string*, $name as xs:string) as attribute()* {
  db:attribute($db, $values, $name)
};
declare %updating function vrn:db-create($db as xs:string, $doc as node(), $path as xs:string, $options as map(*)) {
  db:create($db, $doc, $path, $options)
};
declare %updating function vrn:db-add($db as xs:string, $doc as node(), $path as xs:string, $options as map(*)) {
  db:add($db, $doc, $path, $options)
};
declare %updating function vrn:db-replace($db as xs:string, $path as xs:string, $doc as node(), $options as map(*)) {
  db:replace($db, $path, $doc, $options)
};
declare %updating function vrn:db-delete($db as xs:string, $path as xs:string) { db:delete($db, $path) };
(: Stores records as one batch document <records n="count">…</records>, creating the database
   with $options when they are given. varnel's front stores the batch of a request body itself
   through the client protocol (BaseX then parses the request's text once instead of this query
   copying every record); database, path and records are still chosen here. :)
declare %updating function vrn:db-store-batch($db as xs:string, $recs as element()*, $path as xs:string, $options as map(*)?) {
  let $doc := document { <records n="{ count($recs) }">{ $recs }</records> }
  return if (exists($options)) then db:create($db, $doc, $path, $options) else db:add($db, $doc, $path, map { 'chop': false() })
};
declare %updating function vrn:db-optimize($db as xs:string, $options as map(*)) { db:optimize($db, true(), $options) };
(: Builds the indexes a database lacks without rebuilding it (optimize without "all"): BaseX does
   that while other sessions have the database open, and its incremental updates stay as they are. :)
declare %updating function vrn:db-index($db as xs:string, $options as map(*)) { db:optimize($db, false(), $options) };

(: ------------------------------------------------------------------------------------------ :)
(: Names                                                                                       :)
(: ------------------------------------------------------------------------------------------ :)

(:~ Refuses names that are not plain database names. :)
declare function vrn:check-name($name as xs:string) as xs:string {
  if (matches($name, '^[\p{L}\p{N}_.\-]+$') and not(starts-with($name, '.')) and not(starts-with($name, 'vrn__')))
  then $name
  else vrn:fail(400, 'invalid dictionary name: ' || $name)
};

(:~ Refuses record ids that are not XML names (xml:id values are NCNames). :)
declare function vrn:check-id($id as xs:string) as xs:string {
  if ($id castable as xs:NCName) then $id else vrn:fail(400, 'invalid record id: ' || $id)
};

(:~ The dictionary a database name belongs to: D for D__hist, D__lcks, D__prof, D__skel, D. :)
declare function vrn:base($name as xs:string) as xs:string {
  let $n := vrn:check-name($name)
  return if (matches($n, '__(hist|lcks|prof|skel)$')) then replace($n, '__(hist|lcks|prof|skel)$', '') else $n
};

declare function vrn:companion($name as xs:string) as xs:string? {
  if (matches($name, '__(hist|lcks|prof|skel)$')) then replace($name, '^.*(__(hist|lcks|prof|skel))$', '$1') else ()
};

(:~ Whether a record address or body is the dictionary's profile, which only an "su" may
 : write: its entry style and query templates run in every colleague's client. :)
declare function vrn:is-profile($dict as xs:string, $type as xs:string, $id as xs:string*) as xs:boolean {
  $type = 'profile' or vrn:companion($dict) = '__prof' or $id = 'dictProfile'
};

(:~ Refuses record writes (create, update, delete) to companion databases other than the
 : profile's, except the header frame (D__skel) for creating and updating. :)
declare function vrn:check-write-target($dict as xs:string, $verb as xs:string) as xs:boolean {
  let $c := vrn:companion($dict)
  return
    if (empty($c) or $c = '__prof' or ($c = '__skel' and $verb != 'deleted')) then true()
    else vrn:fail(400, 'records cannot be ' || $verb || ' in ' || $dict)
};

(:~ The profile's tableName element of a dictionary, if it has a profile. :)
declare function vrn:table($dict as xs:string) as element()? {
  let $prof := $dict || '__prof'
  return if (vrn:db-exists($prof)) then (vrn:db-open($prof)//*:tableName)[1] else ()
};

(:~ True when a database name matches the whole of a find-dbs pattern (false for a bad pattern). :)
declare function vrn:matches-pattern($name as xs:string, $pattern as xs:string) as xs:boolean {
  try { matches($name, '^(' || $pattern || ')$') } catch * { false() }
};

(:~
 : The entry databases of a dictionary: D itself when it exists, then D_1, D_2, ... in order, but
 : only those that the profile's find-dbs pattern names. A database that is a dictionary of its
 : own (it has a profile database) is never a part of another, so "fa_2" beside "fa" stays apart;
 : a dictionary without find-dbs is the database D alone.
 :)
declare function vrn:parts($dict as xs:string) as xs:string* {
  let $find := string(vrn:table($dict)/@find-dbs)
  let $re := '^' || replace($dict, '([.\-])', '\\$1') || '_(\d+)$'
  let $all := vrn:db-list()
  return (
    if ($all = $dict) then $dict else (),
    if ($find = '') then () else
      for $db in $all[matches(., $re)][vrn:matches-pattern(., $find)][not((. || '__prof') = $all)]
      order by xs:integer(replace($db, $re, '$1'))
      return $db
  )
};

(:~ Entries per entry database, from the profile's tableName/@split-every. :)
declare function vrn:split-every($dict as xs:string) as xs:integer {
  let $v := string(vrn:table($dict)/@split-every)
  return if ($v castable as xs:integer and xs:integer($v) > 0) then xs:integer($v) else $vrn:SPLIT-DEFAULT
};

declare function vrn:now() as xs:string {
  format-dateTime(current-dateTime(), '[Y0001]-[M01]-[D01]T[H01]:[m01]:[s01]')
};

(: ------------------------------------------------------------------------------------------ :)
(: Credentials                                                                                 :)
(: ------------------------------------------------------------------------------------------ :)

(:~ User name and hash from an "autho" header (header values arrive split at commas). :)
declare function vrn:autho-parts($autho as xs:string*) as xs:string* {
  let $a := string-join($autho, ',')
  return if (contains($a, ':'))
    then (normalize-space(substring-before($a, ':')), upper-case(normalize-space(substring-after($a, ':'))))
    else ()
};

(:~ The user record matching the "autho" header for a dictionary, if any. :)
declare function vrn:dict-user($autho as xs:string*, $dict as xs:string) as element(user)? {
  let $p := vrn:autho-parts($autho)
  where count($p) = 2 and $p[1] != '' and matches($p[2], '^[0-9A-F]{64}$') and vrn:db-exists($vrn:USERS)
  return (vrn:db-open($vrn:USERS)//user[@dict = $dict][@name = $p[1]][@pw = $p[2]])[1]
};

(:~ True when the user record may use the dictionary (with type "su" when $su is set); else the
 : request ends with 401 (unknown user or wrong hash) or 403 (not "su"). :)
declare function vrn:granted($u as element(user)?, $dict as xs:string, $su as xs:boolean) as xs:boolean {
  if (empty($u)) then vrn:fail(401, 'denied: no valid autho for dictionary ' || $dict)
  else if ($su and not($u/@type = 'su')) then vrn:fail(403, 'denied: ' || $u/@name || ' does not administer ' || $dict)
  else true()
};

(:~
 : Checks HTTP Basic credentials against BaseX's user table; only users with the global admin
 : permission pass. The password is checked by user:check and never stored or returned.
 :)
declare function vrn:admin-granted($authorization as xs:string*) as xs:boolean {
  let $h := normalize-space(string-join($authorization, ','))
  let $pair :=
    if (matches($h, '^Basic\s+[A-Za-z0-9+/=]+$', 'i')) then
      try { convert:binary-to-string(xs:base64Binary(replace($h, '^\S+\s+', ''))) } catch * { '' }
    else ''
  let $name := substring-before($pair, ':')
  let $pw := substring-after($pair, ':')
  let $ok :=
    $name != '' and user:exists($name) and user:list-details($name)/@permission = 'admin' and
    (try { empty(user:check($name, $pw)) } catch * { false() })
  return if ($ok) then true() else vrn:fail(401, 'denied: server administrator credentials needed')
};

(: ------------------------------------------------------------------------------------------ :)
(: Bodies and records                                                                          :)
(: ------------------------------------------------------------------------------------------ :)

(:~ The text of a request body, whatever the content type bound it as. :)
declare function vrn:body-text($body as item()*) as xs:string {
  if (empty($body)) then ''
  else if ($body[1] instance of xs:base64Binary) then
    try { convert:binary-to-string($body[1]) } catch * { vrn:fail(400, 'body is not UTF-8 text') }
  else if ($body[1] instance of node()) then serialize($body[1])
  else string($body[1])
};

(:~ The root element of an XML request body; ends the request with 400 when it is not XML. :)
declare function vrn:body-element($body as item()*) as element() {
  let $e :=
    if ($body[1] instance of document-node()) then $body[1]/*
    else if ($body[1] instance of element()) then $body[1]
    else
      let $t := vrn:body-text($body)
      return
        if (normalize-space($t) = '') then vrn:fail(400, 'empty body')
        else try { vrn:parse($t)/* } catch vrn:refused { vrn:fail(400, $err:description) }
          catch * { vrn:fail(400, 'body is not well-formed XML: ' || vrn:parse-message($err:description)) }
  return if (count($e) = 1) then $e else vrn:fail(400, 'body must hold one element')
};

(:~
 : Parses XML text from a request. The parser would resolve entities declared in a document
 : type declaration (server files, URLs) and process XInclude, so both are refused before it
 : sees the text; a declared encoding other than UTF-8 could hide them from this check.
 : Raises vrn:refused with the reason.
 :)
declare function vrn:parse($t as xs:string) as document-node() {
  (: the whole XML declaration, however many blanks it holds :)
  let $decl := if (matches($t, '^\s*<\?xml[\s?]')) then substring-before($t, '?>') else ''
  let $enc := lower-case(string(analyze-string($decl,
    '^\s*<\?xml[^?]*encoding\s*=\s*["'']([^"'']*)["'']')//*:group[@nr = 1]))
  return
    if (contains($t, '<!DOCTYPE')) then error(xs:QName('vrn:refused'), 'document type declarations are not accepted')
    else if (contains(vrn:char-refs($t), 'XInclude')) then error(xs:QName('vrn:refused'), 'XInclude is not accepted')
    else if (not($enc = ('', 'utf-8', 'utf8'))) then error(xs:QName('vrn:refused'), 'request bodies must be UTF-8 XML')
    else parse-xml($t)
};

(:~ A text with its numeric character references replaced by their characters. :)
declare function vrn:char-refs($t as xs:string) as xs:string {
  if (not(contains($t, '&amp;#'))) then $t
  else string-join(
    for $part in analyze-string($t, '&amp;#(x[0-9a-fA-F]+|[0-9]+);')/*
    return
      if ($part/self::*:match) then
        let $n := string($part/*:group)
        let $cp := if (starts-with($n, 'x')) then vrn:hex(substring($n, 2)) else xs:integer($n)
        return if ($cp gt 0 and $cp lt 1114112) then codepoints-to-string($cp) else ''
      else string($part)
  )
};

declare function vrn:hex($h as xs:string) as xs:integer {
  fold-left(string-to-codepoints(lower-case($h)), 0, function($n, $c) {
    $n * 16 + (if ($c ge 97) then $c - 87 else $c - 48)
  })
};

(:~ A parser message without the name of the file the parser was called from. :)
declare function vrn:parse-message($m as xs:string) as xs:string {
  replace($m, '^.*?"[^"]*"\s*(\(Line)', '$1')
};

(:~ Element filter for a record type of the address. :)
declare function vrn:of-type($nodes as element()*, $type as xs:string) as element()* {
  switch ($type)
    case 'any' return $nodes
    case 'example' case 'cit' return $nodes[local-name() = 'cit']
    case 'header' return $nodes[local-name() = 'teiHeader']
    default return $nodes[local-name() = $type]
};

(:~ The databases that hold records of a type for a dictionary name of the address. :)
declare function vrn:record-dbs($dict as xs:string, $type as xs:string) as xs:string* {
  let $base := vrn:base($dict)
  return
    if ($type = 'profile') then $base || '__prof'
    else if ($type = 'header') then $base || '__skel'
    else if (vrn:companion($dict)) then $dict
    else vrn:parts($dict)
};

(:~ Elements of a database with an attribute of one of the values, through the attribute index
 : when the database has a current one. :)
declare function vrn:with-attr($db as xs:string, $values as xs:string*, $name as xs:string) as element()* {
  if (empty($values) or not(vrn:db-exists($db))) then ()
  else if (vrn:db-property($db, 'attrindex')) then vrn:db-attribute($db, $values, $name)/parent::*
  else vrn:db-open($db)//*[@*[name() = $name] = $values]
};

(:~ Stored records with an id. :)
declare function vrn:find($dbs as xs:string*, $id as xs:string) as element()* {
  for $db in $dbs return vrn:with-attr($db, $id, 'xml:id')
};

declare function vrn:find-record($dict as xs:string, $type as xs:string, $id as xs:string) as element()? {
  if ($type = 'header') then
    let $skel := vrn:base($dict) || '__skel'
    return if (vrn:db-exists($skel)) then (vrn:db-open($skel)//tei:teiHeader)[1] else ()
  else vrn:of-type(vrn:find(vrn:record-dbs($dict, $type), $id), $type)[1]
};

declare function vrn:record-type($e as element()) as xs:string {
  switch (local-name($e))
    case 'teiHeader' return 'header'
    case 'cit' return 'example'
    default return local-name($e)
};

(:~ The lock on a record held by somebody other than the user, if any. :)
declare function vrn:foreign-lock($base as xs:string, $id as xs:string, $user as xs:string) as element(lock)? {
  let $db := $base || '__lcks'
  return vrn:with-attr($db, $id, 'id')[self::lock][@user != $user][1]
};

(:~ Stores the previous version of a record in the history database. :)
declare %updating function vrn:keep-version($base as xs:string, $old as element(), $user as xs:string) {
  let $db := $base || '__hist'
  let $dt := vrn:now()
  let $id := string($old/@xml:id)
  (: n orders versions made within the same second, whose dt are equal :)
  let $n := max((0, vrn:with-attr($db, $id, 'id')[self::version]/@n[. castable as xs:integer] ! xs:integer(.))) + 1
  let $v := <version type="{ vrn:record-type($old) }" id="{ $id }" dt="{ $dt }" n="{ $n }" user="{ $user }">{ $old }</version>
  let $path := 'versions/' || $id || '/' || replace($dt, ':', '-') || '-' || random:uuid() || '.xml'
  return
    if (vrn:db-exists($db)) then vrn:db-add($db, $v, $path, map { 'chop': false() })
    else vrn:db-create($db, $v, $path, $vrn:DB-OPTIONS)
};

(:~ Database and path of a stored node, read from its document's URI (/DB/PATH): BaseX locks
 : every database for a query that calls db:name or db:path. :)
declare function vrn:stored-at($n as node()) as xs:string+ {
  let $uri := substring(document-uri(root($n)), 2)
  return (substring-before($uri, '/'), substring-after($uri, '/'))
};

(:~ Removes a stored record: its document when it is the document's root, else the node. :)
declare %updating function vrn:remove($rec as element()) {
  if ($rec is root($rec)/*) then let $at := vrn:stored-at($rec) return vrn:db-delete($at[1], $at[2])
  else delete node $rec
};

(: ------------------------------------------------------------------------------------------ :)
(: Records                                                                                     :)
(: ------------------------------------------------------------------------------------------ :)

(:~ Reads a record. Type "any" takes any element with the id; "profile" and "header" read the
 : dictionary's profile and header. :)
declare
  %rest:GET
  %rest:path('/vrn/{$dict}/{$type}/{$id}')
  %rest:header-param('autho', '{$autho}')
  %output:method('xml') %output:indent('no') %output:omit-xml-declaration('yes')
function vrn:get-record($dict as xs:string, $type as xs:string, $id as xs:string, $autho as xs:string*) {
  let $base := vrn:base($dict)
  let $u := vrn:dict-user($autho, $base)
  where vrn:granted($u, $base, false())
  let $rec :=
    if (vrn:companion($dict) = '__lcks') then vrn:fail(400, 'records cannot be read from ' || $dict)
    else if (vrn:companion($dict) = '__hist') then vrn:latest-version($dict, vrn:check-id($id), ())
    else vrn:find-record($dict, $type, vrn:check-id($id))
  return if ($rec) then $rec else vrn:fail(404, 'no record ' || $type || '/' || $id || ' in ' || $dict)
};

declare function vrn:latest-version($histdb as xs:string, $id as xs:string, $dt as xs:string?) as element()? {
  if (not(vrn:db-exists($histdb))) then ()
  else
    let $vs := vrn:with-attr($histdb, $id, 'id')[self::version][empty($dt) or @dt = $dt]
    return (for $v in $vs order by string($v/@dt), xs:integer(($v/@n, 0)[1]) return $v)[last()]/*
};

(:~ Reads an older version of a record from the history database. :)
declare
  %rest:GET
  %rest:path('/vrn/{$dict}/{$type}/{$id}/{$dt}')
  %rest:header-param('autho', '{$autho}')
  %output:method('xml') %output:indent('no') %output:omit-xml-declaration('yes')
function vrn:get-version($dict as xs:string, $type as xs:string, $id as xs:string, $dt as xs:string,
    $autho as xs:string*) {
  let $base := vrn:base($dict)
  let $u := vrn:dict-user($autho, $base)
  where vrn:granted($u, $base, false())
  let $rec := vrn:latest-version($base || '__hist', vrn:check-id($id), $dt)
  return if ($rec) then $rec else vrn:fail(404, 'no version ' || $dt || ' of ' || $id)
};

(:~ Creates a record. Its xml:id must be new in the dictionary. :)
declare
  %updating
  %rest:POST('{$body}')
  %rest:path('/vrn/{$dict}/{$type}')
  %rest:header-param('autho', '{$autho}')
function vrn:create-record($dict as xs:string, $type as xs:string, $body as item()*, $autho as xs:string*) {
  let $base := vrn:base($dict)
  let $u := vrn:dict-user($autho, $base)
  where vrn:granted($u, $base, false()) and vrn:check-write-target($dict, 'created')
  let $rec := vrn:body-element($body)
  let $id := vrn:check-id(string($rec/@xml:id))
  where vrn:granted($u, $base, vrn:is-profile($dict, $type, $id))
  let $dbs := vrn:record-dbs($dict, $type)
  return
    if ($type = 'header') then vrn:fail(400, 'use PUT for the header')
    else if (exists(vrn:find($dbs, $id))) then vrn:fail(409, 'id exists: ' || $id)
    else (
      if ($type = 'profile') then vrn:put-into($base || '__prof', $rec)
      else if (vrn:companion($dict)) then vrn:put-into($dict, $rec)
      else vrn:add-records($base, $rec, $vrn:DB-OPTIONS),
      update:output(vrn:text(201, 'created: ' || $id))
    )
};

(:~ Stores a record as its own document in a database, creating the database when needed. :)
declare %updating function vrn:put-into($db as xs:string, $rec as element()) {
  let $path := $rec/@xml:id || '.xml'
  return if (vrn:db-exists($db)) then vrn:db-replace($db, $path, document { $rec }, map { 'chop': false() })
  else vrn:db-create($db, document { $rec }, $path, $vrn:DB-OPTIONS)
};

(:~ The records stored in a database: document elements with xml:id, and the children with
 : xml:id of document elements without one (the record batches written by add-records). :)
declare function vrn:records($db as xs:string) as element()* {
  for $root in vrn:db-open($db)/*
  return if ($root/@xml:id) then $root else $root/*[@xml:id]
};

(:~ Number of records in an entry database: a batch document carries its count in @n, so a
 : bulk load does not walk every record of the part it fills. :)
declare function vrn:record-count($db as xs:string) as xs:integer {
  sum(
    for $root in vrn:db-open($db)/*
    return
      if ($root/@xml:id) then 1
      else if ($root/@n castable as xs:integer) then xs:integer($root/@n)
      else count($root/*[@xml:id])
  )
};

(:~ Options of an entry database created by a bulk load: while the load goes on only the
 : attribute index is kept current, so that each batch looks its ids up there instead of reading
 : every id of the part (incremental text index updates slow every batch down as the part
 : grows); vrn_optimize builds the other indexes once the load is done. :)
declare variable $vrn:LOAD-OPTIONS := map:merge((map { 'textindex': false(), 'ftindex': false() }, $vrn:DB-OPTIONS),
  map { 'duplicates': 'use-first' });

(:~ Adds records to the entry databases: the last part is filled up to split-every records,
 : then new parts D_{n+1}, ... are created (they must match the profile's find-dbs). A
 : dictionary whose profile names no parts keeps its records in the database D. The records
 : of one request are stored together as one document <records n="count">…</records>, which
 : keeps bulk loads fast; every record stays addressable by its xml:id. $options are those of
 : newly created parts. :)
declare %updating function vrn:add-records($dict as xs:string, $recs as element()*, $options as map(*)) {
  let $parts := vrn:parts($dict)
  let $find := string(vrn:table($dict)/@find-dbs)
  return
    if (empty($recs)) then ()
    else if ($find = '' or $parts = $dict) then
      vrn:db-store-batch($dict, $recs, vrn:batch-path(), if (vrn:db-exists($dict)) then () else $options)
    else
      let $split := vrn:split-every($dict)
      let $last := $parts[last()]
      let $n := if ($last) then xs:integer(replace($last, '^.*_(\d+)$', '$1')) else 0
      let $room := if ($last) then max((0, $split - vrn:record-count($last))) else 0
      let $first := subsequence($recs, 1, $room)
      let $rest := subsequence($recs, $room + 1)
      let $new := for $chunk in (0 to (count($rest) - 1) idiv $split)[exists($rest)]
                  return $dict || '_' || ($n + $chunk + 1)
      return
        if (exists($new[not(vrn:matches-pattern(., $find))])) then
          vrn:fail(400, 'the profile''s find-dbs (' || $find || ') does not name the new part ' || $new[1])
        else if (exists($new[vrn:db-exists(.)])) then
          vrn:fail(409, 'the new part ' || $new[vrn:db-exists(.)][1] || ' exists and is not part of ' || $dict)
        else (
          if (exists($first)) then vrn:db-store-batch($last, $first, vrn:batch-path(), ()) else (),
          for $name at $i in $new
          return vrn:db-store-batch($name, subsequence($rest, ($i - 1) * $split + 1, $split), vrn:batch-path(), $options)
        )
};

declare function vrn:batch-path() as xs:string {
  'records/' || translate(vrn:now(), ':', '-') || '-' || random:uuid() || '.xml'
};

(:~ Replaces a record (or creates it when it does not exist yet); the previous version goes to
 : the history. The answer is empty on success. A client may send the version it loaded (the
 : upper-case hexadecimal SHA-256 of the record as GET serialised it): when the record has changed
 : since, nothing is written and the answer is 409 "changed by USER at DT" (the last writer). :)
declare
  %updating
  %rest:PUT('{$body}')
  %rest:path('/vrn/{$dict}/{$type}/{$id}')
  %rest:header-param('autho', '{$autho}')
  %rest:query-param('version', '{$version}')
function vrn:update-record($dict as xs:string, $type as xs:string, $id as xs:string, $body as item()*,
    $autho as xs:string*, $version as xs:string*) {
  let $base := vrn:base($dict)
  let $u := vrn:dict-user($autho, $base)
  where vrn:granted($u, $base, false()) and vrn:check-write-target($dict, 'changed')
  let $rec := vrn:body-element($body)
  where vrn:granted($u, $base, vrn:is-profile($dict, $type, ($id, string($rec/@xml:id))))
  return
    if ($type = 'header') then vrn:put-header($base, $rec, $u)
    else
      let $id := vrn:check-id($id)
      let $old := vrn:find(vrn:record-dbs($dict, $type), $id)[1]
      let $lock := vrn:foreign-lock($base, $id, $u/@name)
      let $loaded := $version[normalize-space()][1]
      let $changed := exists($loaded) and exists($old)
                      and string(xs:hexBinary(hash:sha256(serialize($old, map { 'method': 'xml', 'indent': 'no' }))))
                         != upper-case($loaded)
      (: the version kept when the current record was written names its writer :)
      let $last := (for $v in vrn:with-attr($base || '__hist', $id, 'id')[self::version][$changed]
                    order by string($v/@dt), xs:integer(($v/@n, 0)[1]) return $v)[last()]
      return
        if (string($rec/@xml:id) != $id) then
          vrn:fail(400, 'the xml:id of the record (' || $rec/@xml:id || ') differs from the address (' || $id || ')')
        else if ($lock) then vrn:fail(409, 'id is locked by ' || $lock/@user || ' since ' || $lock/@dt)
        else if ($changed) then vrn:fail(409, 'changed by ' || ($last/@user, '?')[1] || ' at ' || ($last/@dt, '?')[1])
        else if ($old) then (
          vrn:keep-version($base, $old, $u/@name),
          if ($old is root($old)/*) then let $at := vrn:stored-at($old)
            return vrn:db-replace($at[1], $at[2], document { $rec }, map { 'chop': false() })
          else replace node $old with $rec
        )
        else if ($type = 'profile') then vrn:put-into($base || '__prof', $rec)
        else if (vrn:companion($dict)) then vrn:put-into($dict, $rec)
        else vrn:add-records($base, $rec, $vrn:DB-OPTIONS)
};

declare %updating function vrn:put-header($base as xs:string, $rec as element(), $u as element(user)) {
  let $db := $base || '__skel'
  let $old := if (vrn:db-exists($db)) then (vrn:db-open($db)//tei:teiHeader)[1] else ()
  return
    if (not($rec/self::tei:teiHeader)) then vrn:fail(400, 'the header must be a TEI teiHeader element')
    else if ($old) then (vrn:keep-version($base, $old, $u/@name), replace node $old with $rec)
    else if (vrn:db-exists($db) and exists(vrn:db-open($db)/*)) then insert node $rec as first into (vrn:db-open($db)/*)[1]
    else vrn:put-into-path($db, <TEI xmlns="http://www.tei-c.org/ns/1.0">{ $rec }</TEI>, $base || '.xml')
};

declare %updating function vrn:put-into-path($db as xs:string, $doc as element(), $path as xs:string) {
  if (vrn:db-exists($db)) then vrn:db-replace($db, $path, $doc, map { 'chop': false() })
  else vrn:db-create($db, $doc, $path, $vrn:DB-OPTIONS)
};

(:~ Deletes a record after keeping it as a version. :)
declare
  %updating
  %rest:DELETE
  %rest:path('/vrn/{$dict}/{$type}/{$id}')
  %rest:header-param('autho', '{$autho}')
function vrn:delete-record($dict as xs:string, $type as xs:string, $id as xs:string, $autho as xs:string*) {
  let $base := vrn:base($dict)
  let $u := vrn:dict-user($autho, $base)
  where vrn:granted($u, $base, vrn:is-profile($dict, $type, $id)) and vrn:check-write-target($dict, 'deleted')
  let $id := vrn:check-id($id)
  let $old := if ($type = 'header') then ()
              else vrn:of-type(vrn:find(vrn:record-dbs($dict, $type), $id), $type)[1]
  let $lock := vrn:foreign-lock($base, $id, $u/@name)
  return
    if (empty($old)) then vrn:fail(404, 'no record ' || $type || '/' || $id || ' in ' || $dict)
    else if ($lock) then vrn:fail(409, 'id is locked by ' || $lock/@user || ' since ' || $lock/@dt)
    else (
      vrn:keep-version($base, $old, $u/@name),
      vrn:remove($old),
      update:output(vrn:text(200, 'deleted: ' || $id))
    )
};

(:~ Version list of a record: result elements with type, id, dt and user, oldest first. :)
declare
  %rest:GET
  %rest:path('/vrn_hist/{$dict}/{$id}')
  %rest:header-param('autho', '{$autho}')
  %output:method('xml') %output:indent('no') %output:omit-xml-declaration('yes')
function vrn:versions($dict as xs:string, $id as xs:string, $autho as xs:string*) {
  let $base := vrn:base($dict)
  let $u := vrn:dict-user($autho, $base)
  where vrn:granted($u, $base, false())
  let $db := $base || '__hist'
  return <results>{
    if (vrn:db-exists($db)) then
      for $v in vrn:with-attr($db, $id, 'id')[self::version]
      order by string($v/@dt), xs:integer(($v/@n, 0)[1])
      return <result type="{ $v/@type }" id="{ $v/@id }" dt="{ $v/@dt }" n="{ $v/@n }" user="{ $v/@user }"/>
    else ()
  }</results>
};

(:~ Whether a record id is taken anywhere in the dictionary: result holds the count. :)
declare
  %rest:GET
  %rest:path('/vrn_idcheck/{$dict}/{$id}')
  %rest:header-param('autho', '{$autho}')
  %output:method('xml') %output:indent('no') %output:omit-xml-declaration('yes')
function vrn:idcheck($dict as xs:string, $id as xs:string, $autho as xs:string*) {
  let $base := vrn:base($dict)
  let $u := vrn:dict-user($autho, $base)
  where vrn:granted($u, $base, false())
  return <result>{ count(vrn:find(vrn:parts($base), $id)) }</result>
};

(: ------------------------------------------------------------------------------------------ :)
(: Locks                                                                                       :)
(: ------------------------------------------------------------------------------------------ :)

(:~ Locks a record for the user of the autho header. A lock of another user answers
 : "id is locked ..."; the same user may lock again. :)
declare
  %updating
  %rest:POST('{$body}')
  %rest:path('/vrn_lock/{$lockdb}/{$id}')
  %rest:header-param('autho', '{$autho}')
function vrn:lock($lockdb as xs:string, $id as xs:string, $body as item()*, $autho as xs:string*) {
  let $base := vrn:base($lockdb)
  let $u := vrn:dict-user($autho, $base)
  where vrn:granted($u, $base, false())
  let $id := vrn:check-id($id)
  let $db := $base || '__lcks'
  let $user := string($u/@name)
  let $other := vrn:foreign-lock($base, $id, $user)
  let $lock := <lock id="{ $id }" user="{ $user }" dt="{ vrn:now() }"/>
  let $mine := vrn:with-attr($db, $id, 'id')[self::lock][@user = $user]
  return
    if ($other) then update:output(vrn:text(200, 'id is locked by ' || $other/@user || ' since ' || $other/@dt))
    else (
      if (not(vrn:db-exists($db))) then vrn:db-create($db, <locks>{ $lock }</locks>, 'locks.xml', $vrn:DB-OPTIONS)
      else if ($mine) then (replace node $mine[1] with $lock, delete node $mine[position() > 1])
      else if (exists(vrn:db-open($db)/*)) then insert node $lock into (vrn:db-open($db)/*)[1]
      else vrn:db-add($db, <locks>{ $lock }</locks>, 'locks.xml', map { }),
      update:output(vrn:text(200, 'locked: ' || $id || ' by ' || $user))
    )
};

(:~ Releases the user's lock on a record. Only the lock's owner or an "su" of the dictionary
 : may release it. :)
declare
  %updating
  %rest:DELETE
  %rest:path('/vrn_lock/{$lockdb}/{$user}/{$id}')
  %rest:header-param('autho', '{$autho}')
function vrn:unlock($lockdb as xs:string, $user as xs:string, $id as xs:string, $autho as xs:string*) {
  let $base := vrn:base($lockdb)
  let $u := vrn:dict-user($autho, $base)
  where vrn:granted($u, $base, false())
  let $db := $base || '__lcks'
  let $locks := vrn:with-attr($db, $id, 'id')[self::lock][@user = $user]
  return
    if ($u/@name != $user and not($u/@type = 'su')) then vrn:fail(403, 'denied: the lock belongs to ' || $user)
    else if (empty($locks)) then update:output(vrn:text(200, 'not locked: ' || $id))
    else (delete node $locks, update:output(vrn:text(200, 'unlocked: ' || $id)))
};

(:~ The lock on a record, or an empty locks element. :)
declare
  %rest:GET
  %rest:path('/vrn_lock/{$lockdb}/{$id}')
  %rest:header-param('autho', '{$autho}')
  %output:method('xml') %output:indent('no') %output:omit-xml-declaration('yes')
function vrn:get-lock($lockdb as xs:string, $id as xs:string, $autho as xs:string*) {
  let $base := vrn:base($lockdb)
  let $u := vrn:dict-user($autho, $base)
  where vrn:granted($u, $base, false())
  let $db := $base || '__lcks'
  return <locks>{ vrn:with-attr($db, $id, 'id')[self::lock] }</locks>
};

(: ------------------------------------------------------------------------------------------ :)
(: Users                                                                                       :)
(: ------------------------------------------------------------------------------------------ :)

(:~ The user's status for a dictionary: "su", "ok", or a text saying why not. :)
declare
  %rest:GET
  %rest:path('/vrn_user/{$dict}')
  %rest:header-param('autho', '{$autho}')
  %output:method('text')
function vrn:user-status($dict as xs:string, $autho as xs:string*) {
  let $u := vrn:dict-user($autho, vrn:base($dict))
  return
    if ($u/@type = 'su') then 'su'
    else if ($u) then 'ok'
    else 'denied: unknown user or wrong password for ' || vrn:base($dict)
};

(:~ Creates or replaces a dictionary user (administrator only). Body:
 : <user name="" dict="" type="su"? pw="64 hex digits" dt=""/>. :)
declare
  %updating
  %rest:POST('{$body}')
  %rest:path('/vrn_users')
  %rest:header-param('Authorization', '{$authorization}')
function vrn:add-user($body as item()*, $authorization as xs:string*) {
  let $a := vrn:admin-granted($authorization)
  where $a
  let $e := vrn:body-element($body)
  let $name := normalize-space($e/@name)
  let $dict := normalize-space($e/@dict)
  let $type := normalize-space($e/@type)
  let $pw := upper-case(normalize-space($e/@pw))
  let $user := <user name="{ $name }" dict="{ $dict }" type="{ $type }" pw="{ $pw }" dt="{ vrn:now() }"/>
  let $old := if (vrn:db-exists($vrn:USERS)) then vrn:db-open($vrn:USERS)//user[@name = $name][@dict = $dict] else ()
  return
    if (not($e/self::user)) then vrn:fail(400, 'body must be a user element')
    else if ($name = '' or contains($name, ':')) then vrn:fail(400, 'invalid user name')
    else if (vrn:check-name($dict) != $dict) then ()
    else if (not($type = ('', 'su'))) then vrn:fail(400, 'type must be empty or "su"')
    else if (not(matches($pw, '^[0-9A-F]{64}$'))) then vrn:fail(400, 'pw must be a SHA-256 hash (64 hex digits)')
    else (
      if (not(vrn:db-exists($vrn:USERS))) then vrn:db-create($vrn:USERS, <users>{ $user }</users>, 'users.xml', map { })
      else if ($old) then (replace node $old[1] with $user, delete node $old[position() > 1])
      else insert node $user into (vrn:db-open($vrn:USERS)/users)[1],
      update:output(vrn:text(if ($old) then 200 else 201,
        (if ($old) then 'user changed: ' else 'user created: ') || $name || ' for ' || $dict))
    )
};

(:~ Lists the users of a dictionary without their password hashes (administrator only). :)
declare
  %rest:GET
  %rest:path('/vrn_users/{$dict}')
  %rest:header-param('Authorization', '{$authorization}')
  %output:method('xml') %output:indent('yes') %output:omit-xml-declaration('yes')
function vrn:list-users($dict as xs:string, $authorization as xs:string*) {
  let $a := vrn:admin-granted($authorization)
  where $a
  let $d := vrn:base($dict)
  return <users dict="{ $d }">{
    if (vrn:db-exists($vrn:USERS)) then
      for $u in vrn:db-open($vrn:USERS)//user[@dict = $d]
      order by string($u/@name)
      return <user name="{ $u/@name }" type="{ $u/@type }" dt="{ $u/@dt }"/>
    else ()
  }</users>
};

(:~ Removes a dictionary user (administrator only). :)
declare
  %updating
  %rest:DELETE
  %rest:path('/vrn_users/{$dict}/{$name}')
  %rest:header-param('Authorization', '{$authorization}')
function vrn:delete-user($dict as xs:string, $name as xs:string, $authorization as xs:string*) {
  let $a := vrn:admin-granted($authorization)
  where $a
  let $old := if (vrn:db-exists($vrn:USERS)) then vrn:db-open($vrn:USERS)//user[@name = $name][@dict = $dict] else ()
  return
    if (empty($old)) then vrn:fail(404, 'no user ' || $name || ' for ' || $dict)
    else (delete node $old, update:output(vrn:text(200, 'user deleted: ' || $name)))
};

(: ------------------------------------------------------------------------------------------ :)
(: Queries                                                                                     :)
(: ------------------------------------------------------------------------------------------ :)

(:~ Functions a user query may not call at all. :)
declare variable $vrn:DENIED-PLAN := ('Closure', 'FnFunctionLookup', 'FuncItem', 'PartFunc');

(:~
 : Checks a user query: it may read only the given entry databases (literal names in
 : collection(), doc(), db:* and ft:* calls), may not build function items, touch files, URLs,
 : users or other databases. Raises vrn:denied or vrn:syntax, else returns the text.
 :)
declare function vrn:check-query($text as xs:string, $dict as xs:string, $parts as xs:string*) as xs:string {
  (: the parser loads imported modules and schemas from their locations (files, URLs) while it
     parses, so imports are refused on the text, before the parser sees it; a keyword cannot
     be escaped, only separated by blanks or comments :)
  let $imports := matches($text, '(^|[^\p{L}\p{N}_\-.:$])import([^\p{L}\p{N}_\-.:].*)?[^\p{L}\p{N}_\-.:$](module|schema)([^\p{L}\p{N}_\-.:]|$)', 's')
  let $plan :=
    if ($imports) then error(xs:QName('vrn:denied'), 'imports of modules and schemas are not allowed')
    else if (vrn:loads-ft-resource($text)) then
      error(xs:QName('vrn:denied'), 'stop word lists and thesauri from files or addresses are not allowed')
    (: parsed at create permission, the lowest that may parse: no users, no evaluation :)
    else try {
      xquery:eval('declare variable $t external; xquery:parse($t, map { "compile": false(), "plan": true() })',
        map { 't': $text }, map { 'permission': 'create' })
    } catch * { error(xs:QName('vrn:syntax'), vrn:without-paths($err:description)) }
  let $bad := (
    $plan//*[local-name() = $vrn:DENIED-PLAN],
    $plan//*[@name[matches(., '^(db|ft|index|fetch|xquery|inspect|file|proc|client|http|archive|jobs|user|validate|xslt|csv|json|html|sql|convert):')
                   or . = ('collection', 'doc', 'doc-available', 'uri-collection', 'unparsed-text',
                           'unparsed-text-lines', 'unparsed-text-available', 'json-doc', 'load-xquery-module',
                           'parse-xml', 'parse-xml-fragment')]]
          [not(vrn:allowed-access(., $parts))],
    (: the server's environment and the module's location :)
    $plan//*[@name = ('environment-variable', 'available-environment-variables', 'static-base-uri')]
  )
  return
    if (exists($bad)) then error(xs:QName('vrn:denied'),
      'the query may only read the dictionary ' || $dict || ' (' || ($bad[1]/@name, local-name($bad[1]))[1] || ')')
    else $text
};

(:~
 : Whether a query text names a stop word list or a thesaurus by its location ("using stop words
 : at 'URI'", "using thesaurus at 'URI'", also in "declare ft-option"): the parser loads such a
 : file or address while it parses, whatever the account's rights. Read on the words of the
 : text, so that comments between the keywords change nothing: "thesaurus", or "stop" and then
 : "words", then the word "at", then a string. A text that merely holds these words in this order
 : is refused too.
 :)
declare function vrn:loads-ft-resource($text as xs:string) as xs:boolean {
  let $words := tokenize(replace($text, '([''"])', ' $1 '), '[^\p{L}\p{N}_\-.:$''"]+')
  let $stop := index-of($words, 'stop')[1]
  let $option := min((index-of($words, 'thesaurus')[1], index-of($words, 'words')[. > $stop][1]))
  let $at := index-of($words, 'at')[. > $option][1]
  return exists($at) and (some $w in subsequence($words, $at + 1) satisfies $w = ("'", '"'))
};

(:~ An error text without the location of the server's module folder. :)
declare function vrn:without-paths($text as xs:string) as xs:string {
  let $dir := replace(replace(file:base-dir(), '\\', '/'), '^/+|/+$', '')
  return if ($dir = '') then $text
    else replace($text, '(file:)?/*' || replace($dir, '([.\\\[\](){}*+?^$|\-])', '\\$1') || '/*[^\s"''<>,]*', '')
};

(:~ A call is allowed when its first argument is a literal naming one of the entry databases. :)
declare function vrn:allowed-access($call as element(), $parts as xs:string*) as xs:boolean {
  let $arg := $call/*[1]
  let $name := replace(replace(string($arg), '^/+', ''), '/.*$', '')
  return $call/@name = ('collection', 'doc', 'doc-available')[$arg/self::Str]
    and $name = $parts and not(matches(string($arg), '(^|/)\.\.?(/|$)|\\|:'))
  or matches($call/@name, '^(db|ft|index):') and $arg/self::Str and string($arg) = $parts
    and not($call/@name = ('db:system', 'db:backups', 'db:list', 'db:list-details', 'db:info'))
    and $call/@name != 'ft:tokenize'
  or $call/@name = ('ft:tokenize', 'ft:normalize', 'ft:mark', 'ft:extract', 'ft:score', 'ft:contains')
};

(:~
 : Runs a user query at read permission with a time limit. collection('D') (and D as the
 : database argument of db:, ft: and index: functions) names the whole dictionary: the query's
 : body is repeated for each entry database D_1, D_2, ..., each copy naming its part (so that each
 : can use that database's indexes), and the results are joined in that order. The copies run as
 : one query behind the query's own declarations (see vrn:joined-query).
 :)
declare function vrn:run-query($q as xs:string, $dict as xs:string) as item()* {
  let $parts := vrn:parts($dict)
  let $re := '(collection|db:[a-z\-]+|ft:[a-z\-]+|index:[a-z\-]+)\(\s*([''"])' || replace($dict, '([.\-])', '\\$1') || '/?\2'
  let $texts := if (matches($q, $re)) then $parts ! vrn:naming-part($q, $re, .) else $q
  (: the texts differ only in the part named where the query named the dictionary, so checking
     the first checks them all (a check parses the whole text) :)
  let $first := if (empty($texts)) then () else vrn:check-query(head($texts), $dict, $parts)
  let $joined := if (count($texts) > 1 and exists($first)) then vrn:joined-query($q, $re, $dict, $parts) else ()
  (: one time limit for the whole request, also when the parts run one after another :)
  let $start := prof:current-ms()
  for $text in if (exists($joined)) then $joined else ($first, tail($texts))
  let $left := $vrn:QUERY-TIMEOUT * 1000 - (prof:current-ms() - $start)
  (: a base URI without the module's location: relative addresses and base-uri() tell nothing :)
  return if ($left <= 0) then error(xs:QName('vrn:timeout'), 'the query took longer than ' || $vrn:QUERY-TIMEOUT || ' seconds')
    else xquery:eval($text, map {}, map { 'permission': 'read', 'timeout': xs:integer(ceiling($left div 1000)), 'base-uri': 'file:///' })
};

(:~ A query for every part at once: its declarations, then its body once for each part, or
 : empty when it cannot be joined that simply (it is then run part by part). The declarations
 : that may be joined are those of vrn:plain-prolog that do not name the dictionary. The joined
 : form is checked like a query on two copies of the first part's body: the other copies differ
 : from it only in the part they name (checking all of them would cost a dictionary of 14 parts
 : a few milliseconds). :)
declare function vrn:joined-query($q as xs:string, $re as xs:string, $dict as xs:string, $parts as xs:string*) as xs:string? {
  let $prolog := vrn:plain-prolog($q)
  where not(matches($prolog, $re))
  let $body := substring($q, string-length($prolog) + 1)
  where exists(try { vrn:check-query(vrn:join-copies($prolog, $body, $re, ($parts[1], $parts[1])), $dict, $parts) }
               catch vrn:syntax { () })
  return vrn:join-copies($prolog, $body, $re, $parts)
};

(:~ The declarations a query starts with, up to the ";" that ends the last of them, as long as
 : they hold string literals but no comment, pragma or "<" (an element constructor can hold a
 : ";"): the text stops before the first declaration that does. Only the first 4000 characters
 : are read (a string cut off there ends the declarations). Read token by token: a regular
 : expression that repeats a group makes the Java engine recurse once for each repetition. :)
declare function vrn:plain-prolog($q as xs:string) as xs:string {
  let $tokens := analyze-string(substring($q, 1, 4000), '''[^'']*''|"[^"]*"|;|<|\(:|\(#')/*
  let $state := fold-left($tokens, map { 'at': 0, 'end': 0, 'open': true(), 'stop': false() }, function($s, $t) {
    if ($s?stop) then $s
    else
      let $text := string($t)
      let $at := $s?at + string-length($text)
      return
        if (local-name($t) = 'non-match') then
          if (normalize-space($text) = '') then map:put($s, 'at', $at)
          else if ($s?open and not(matches($text, '^\s*declare\s')) or matches($text, '[''"]')) then map:put($s, 'stop', true())
          else map:put(map:put($s, 'at', $at), 'open', false())
        else if ($text = ';') then map:put(map:put(map:put($s, 'at', $at), 'end', $at), 'open', true())
        else if ($s?open or $text = ('<', '(:', '(#')) then map:put($s, 'stop', true())
        else map:put($s, 'at', $at)
  })
  return substring($q, 1, $state?end)
};

(:~ The declarations, then the body once for each part, naming that part. An expression BaseX
 : cannot evaluate before the query runs stands between two copies: BaseX 9.7 takes neighbouring
 : copies whose databases hold documents at the same places for one and the same, and answers
 : the first one's hits for both. :)
declare function vrn:join-copies($prolog as xs:string, $body as xs:string, $re as xs:string, $parts as xs:string*) as xs:string {
  $prolog || string-join(
    for $p in $parts return '(' || vrn:naming-part($body, $re, $p) || '&#10;)',
    ',&#10;(if (random:double() < 0) then 0 else ()),&#10;')
};

(:~ A query text with the part where it names the dictionary ($re as vrn:run-query builds it). :)
declare function vrn:naming-part($text as xs:string, $re as xs:string, $part as xs:string) as xs:string {
  replace($text, $re, "$1('" || $part || "'")
};

(:~ The stored record a query hit belongs to. :)
declare function vrn:record-of($n as node()) as element()? {
  let $e := $n/ancestor-or-self::*
  return (
    $e[local-name() = ('entry', 'entryFree')][@xml:id][1],
    $e[local-name() = 'cit'][@xml:id][1],
    $e[@xml:id][not(local-name() = 'TEI')][1]
  )[1]
};

(:~ Maps an error of a user query to an answer. :)
declare function vrn:query-error($code as xs:QName, $text as xs:string) as item()+ {
  let $c := local-name-from-QName($code)
  let $status :=
    if ($c = ('denied', 'permission', 'update')) then 403
    else if ($c = 'timeout') then 408
    else 400
  return vrn:text($status, 'query refused: ' || vrn:without-paths($text))
};

(:~ The answer to a query with a refused "autho". :)
declare function vrn:auth-error($autho as xs:string*, $dict as xs:string) as item()+ {
  vrn:xml(200, <error type="user_authentication">no authentication for { vrn:autho-parts($autho)[1] } in { $dict }</error>)
};

(:~
 : Result-list query. q is an XQuery; every hit is mapped to its record, and each record gives
 : one result element with type, id, dict and a display text built from resSel and langid.
 :)
declare
  %rest:GET
  %rest:path('/vrn/{$dict}')
  %rest:query-param('q', '{$q}')
  %rest:query-param('resSel', '{$resSel}', '')
  %rest:query-param('langid', '{$langid}', '')
  %rest:header-param('autho', '{$autho}')
  %output:method('xml') %output:indent('no') %output:omit-xml-declaration('yes')
function vrn:query($dict as xs:string, $q as xs:string*, $resSel as xs:string*, $langid as xs:string*,
    $autho as xs:string*) {
  let $base := vrn:base($dict)
  return
    if (empty(vrn:dict-user($autho, $base))) then vrn:auth-error($autho, $base)
    else if (normalize-space(string-join($q)) = '') then vrn:text(400, 'query refused: q is empty')
    else try {
      let $recs := vrn:run-query(string-join($q), $base) ! (if (. instance of node()) then vrn:record-of(.) else ())
      let $recs := $recs/.
      let $display := vrn:display-texts($recs, string-join($resSel), string-join($langid))
      return <results>{
        for $r at $i in $recs
        return <result type="{ local-name($r) }" id="{ $r/@xml:id }" dict="{ $base }">{ $display[$i] }</result>
      }</results>
    } catch rest:error { error($err:code, $err:description, $err:value) }
      catch * { vrn:query-error($err:code, $err:description) }
};

(:~ Complete-records query: the records the hits belong to, inside a results element. :)
declare
  %rest:GET
  %rest:path('/dict_complete_recs/{$dict}')
  %rest:query-param('q', '{$q}')
  %rest:header-param('autho', '{$autho}')
  %output:method('xml') %output:indent('no') %output:omit-xml-declaration('yes')
function vrn:complete-records($dict as xs:string, $q as xs:string*, $autho as xs:string*) {
  let $base := vrn:base($dict)
  return
    if (empty(vrn:dict-user($autho, $base))) then vrn:auth-error($autho, $base)
    else if (normalize-space(string-join($q)) = '') then vrn:text(400, 'query refused: q is empty')
    else try {
      let $recs := (vrn:run-query(string-join($q), $base) ! (if (. instance of node()) then vrn:record-of(.) else ()))/.
      return <results>{ $recs }</results>
    } catch * { vrn:query-error($err:code, $err:description) }
};

(:~
 : Display texts of records from a result selector: pieces separated by commas (outside
 : parentheses and quotes); a piece in double quotes is literal text, any other piece an XPath
 : evaluated on the record as a document of its own, of whose first hit the text is taken.
 : "{langid}" (and "langid," as the client sends it) stand for the language label.
 : The selector comes from the request, so its paths are held to a small grammar (see
 : vrn:selector-path) and rebuilt from their tokens before they are evaluated: nothing in them
 : can name a database, a file, a variable or a function outside that grammar.
 :)
declare function vrn:display-texts($recs as element()*, $resSel as xs:string, $langid as xs:string) as xs:string* {
  if (normalize-space($resSel) = '' or empty($recs)) then $recs ! ''
  else if (not(matches($langid, '^[\p{L}\p{N}_.\-]*$'))) then vrn:fail(400, 'invalid langid: ' || $langid)
  else
    let $sel := replace(replace(replace($resSel, '[\r\n]', ''), '\{langid\}', $langid, 'q'), 'langid,', $langid, 'q')
    let $sel := replace(replace($sel, '(^|[/\s])concat\(', '$1'), '^[\s)/]+|[\s)/]+$', '')
    let $pieces := vrn:split-selector($sel)
    let $exprs :=
      for $p in $pieces
      let $t := normalize-space($p)
      return
        if ($t = '') then ()
        else if (starts-with($t, '"')) then vrn:xq-literal(replace($t, '"', ''))
        else
          let $lead := string(analyze-string($p, '^[\[\]\(\)\s:,;]+')/*:match[1])
          let $path := normalize-space(substring($p, string-length($lead) + 1))
          return (
            if ($lead != '') then vrn:xq-literal($lead) else (),
            if ($path != '' and not(matches($path, '^[\[\]\(\)]+$')))
            then 'string(($d/*/(' || vrn:selector-path($path) || '))[1])'
            else if ($path != '') then vrn:xq-literal($path) else ()
          )
    let $query :=
      'declare namespace tei = "http://www.tei-c.org/ns/1.0"; declare namespace mds = "http://www.loc.gov/mods/v3";' ||
      'declare variable $recs external; for $r in $recs let $d := document { $r } return string-join((' ||
      string-join($exprs, ', ') || '), "")'
    let $texts := try {
      xquery:eval($query, map { 'recs': $recs }, map { 'timeout': $vrn:DISPLAY-TIMEOUT })
    } catch err:XPST0003 { vrn:fail(400, 'invalid result selector: ' || $resSel || ' (not a well-formed path)') }
      catch * { $recs ! '' }
    return $texts ! vrn:clean-display(.)
};

(:~ A text as an XQuery string literal. :)
declare function vrn:xq-literal($s as xs:string) as xs:string {
  '"' || replace(replace($s, '&amp;', '&amp;amp;'), '"', '&amp;quot;') || '"'
};

(:~ Functions a selector path may call. :)
declare variable $vrn:SELECTOR-FUNCTIONS := ('text', 'node', 'not', 'contains', 'starts-with', 'ends-with',
  'normalize-space', 'string', 'lower-case', 'upper-case', 'position', 'last');

(:~
 : Checks an XPath of a result selector and returns it rebuilt from its tokens. Allowed: steps
 : with / and //, names with the prefixes tei, mds and xml or any prefix (*), @ for attributes, . and ..,
 : predicates in [] with string and number literals, = != and or, parentheses, commas and the
 : functions of $vrn:SELECTOR-FUNCTIONS. Anything else (variables, braces, axes, other
 : functions, comments) ends the request with 400.
 :)
declare function vrn:selector-path($path as xs:string) as xs:string {
  let $name := '[\p{L}_][\p{L}\p{N}_\-.]*'
  let $re := string-join((
    '\s+', '"[^"]*"', "'[^']*'", '\d+(\.\d+)?', '//', '/', '\.\.', '\.', '@', '\[', '\]', '\(', '\)', '!=', '=', ',',
    '\*:' || $name, $name || ':\*', $name || ':' || $name, $name, '\*'), '|')
  let $parts := analyze-string($path, $re)/*
  let $tokens := $parts[self::*:match][normalize-space(.) != ''] ! string(.)
  let $bad := (
    $parts[self::*:non-match]/string(),
    for $t at $i in $tokens
    let $next := $tokens[$i + 1]
    return
      if (matches($t, '^' || $name || ':' || $name || '$') and not(substring-before($t, ':') = ('tei', 'mds', 'xml')))
      then $t
      else if ($next = '(' and matches($t, '^[\p{L}_]') and not($t = $vrn:SELECTOR-FUNCTIONS)) then $t || '('
      else ()
  )
  return
    if (exists($bad)) then
      vrn:fail(400, 'invalid result selector: ' || $path || ' (' || $bad[1] || ' is not allowed; use paths with ' ||
        'tei:, mds: or xml: names, @attributes and [predicates] with literals)')
    else string-join(
      for $t at $i in $tokens
      let $sep := if ($i > 1 and matches($tokens[$i - 1], '[\p{L}\p{N}_.\-*]$') and matches($t, '^[\p{L}\p{N}_.*]')) then ' ' else ''
      return $sep || (if (matches($t, '^["'']')) then vrn:xq-literal(substring($t, 2, string-length($t) - 2)) else $t)
    )
};

(:~ Splits a result selector at commas that stand outside parentheses and quotes. :)
declare function vrn:split-selector($s as xs:string) as xs:string* {
  let $cps := string-to-codepoints($s)
  let $cuts :=
    fold-left(1 to count($cps), map { 'depth': 0, 'quote': 0, 'cuts': () }, function($st, $i) {
      let $c := $cps[$i]
      return
        if ($st('quote') != 0) then
          if ($c = $st('quote')) then map:put($st, 'quote', 0) else $st
        else if ($c = (34, 39)) then map:put($st, 'quote', $c)
        else if ($c = 40) then map:put($st, 'depth', $st('depth') + 1)
        else if ($c = 41) then map:put($st, 'depth', max((0, $st('depth') - 1)))
        else if ($c = 44 and $st('depth') = 0) then map:put($st, 'cuts', ($st('cuts'), $i))
        else $st
    })('cuts')
  let $bounds := (0, $cuts, count($cps) + 1)
  for $k in 1 to count($bounds) - 1
  return codepoints-to-string(subsequence($cps, $bounds[$k] + 1, $bounds[$k + 1] - $bounds[$k] - 1))
};

(:~ Tidies a display text the way the client tidies a lemma string. :)
declare function vrn:clean-display($s as xs:string) as xs:string {
  let $t := replace(normalize-space($s), '^[:\s]+|[:\s]+$', '')
  let $t := normalize-space(replace($t, '\(\)', '', 'q'))
  let $t := normalize-space(replace($t, '[]', '', 'q'))
  let $t := replace(replace(replace($t, "'", '’'), '\{\[\}', '['), '\{\]\}', ']')
  return $t
};

(: ------------------------------------------------------------------------------------------ :)
(: Validation                                                                                  :)
(: ------------------------------------------------------------------------------------------ :)

(:~ Validates a record against the TEI dictionary schema next to this module. Empty when valid,
 : else one message per line. Any known dictionary user may validate. :)
declare
  %rest:POST('{$body}')
  %rest:path('/vrn_validate')
  %rest:header-param('autho', '{$autho}')
  %output:method('text')
function vrn:validate($body as item()*, $autho as xs:string*) {
  let $p := vrn:autho-parts($autho)
  let $known := count($p) = 2 and vrn:db-exists($vrn:USERS) and
                exists(vrn:db-open($vrn:USERS)//user[@name = $p[1]][@pw = $p[2]])
  return
    if (not($known)) then vrn:fail(401, 'denied: no valid autho')
    else
      let $text := vrn:body-text($body)
      let $doc := try { vrn:parse($text) } catch vrn:refused { vrn:fail(400, $err:description) }
                  catch * { vrn:parse-message($err:description) }
      return
        if ($doc instance of xs:string) then 'not well-formed: ' || $doc
        else string-join(
          (: the client names what was expected, shortened to its first names :)
          validate:xsd-info($doc, file:base-dir() || 'tei_all.xsd'),
          '&#10;')
};

(: ------------------------------------------------------------------------------------------ :)
(: Bulk load                                                                                   :)
(: ------------------------------------------------------------------------------------------ :)

(:~
 : Loads <entries> of records of one type (entry, entryFree or cit) into the dictionary's entry
 : databases D_1, D_2, ..., each holding at most the profile's split-every records
 : (administrator only). Records without xml:id or with a taken id are skipped and reported.
 : Parts created here keep only their attribute index current while the load goes on: a part
 : gets all its indexes once the load has moved on to the next one, and a load ends with
 : vrn_optimize, which builds those of the last part.
 : Of the body only the root element and the names and attributes of its children are read
 : before the records are stored through vrn:db-store-batch, so the front may give the query an
 : outline of the body (%front:outline-body) and store the records from the request's text.
 :)
declare
  %updating
  %front:outline-body
  %rest:POST('{$body}')
  %rest:path('/vrn_bulk_load/{$dict}/{$type}')
  %rest:header-param('Authorization', '{$authorization}')
function vrn:bulk-load($dict as xs:string, $type as xs:string, $body as item()*, $authorization as xs:string*) {
  let $a := vrn:admin-granted($authorization)
  where $a
  let $d := vrn:check-name($dict)
  let $root := vrn:body-element($body)
  let $all := $root/*
  let $with-id := $all[local-name() = $type][@xml:id castable as xs:NCName]
  (: the first record of each id in the request :)
  let $first := map:merge($with-id ! map:entry(string(@xml:id), .), map { 'duplicates': 'use-first' })
  let $parts := vrn:parts($d)
  let $taken := map:merge(
    for $db in $parts return vrn:taken-ids($db, $first) ! map:entry(., true()))
  (: parts the load has filled get all their indexes now, so that they can be queried through
     them while the load goes on (built in place; a part without incremental updates, not made
     by a load, waits for vrn_optimize) :)
  let $filled := $parts[position() < last()][not(vrn:indexed(.))][vrn:db-property(., 'updindex')]
  let $new := $with-id[let $id := string(@xml:id) return not(map:contains($taken, $id)) and $first($id) is .]
  let $skipped := count($all) - count($new)
  return
    if (not($type = $vrn:RECORD-TYPES)) then vrn:fail(400, 'type must be entry, entryFree or cit')
    else if (matches($d, '__(hist|lcks|prof|skel)$')) then vrn:fail(400, 'not an entry dictionary: ' || $d)
    else if (local-name($root) != 'entries') then vrn:fail(400, 'body must be an entries element')
    else (
      vrn:add-records($d, $new, $vrn:LOAD-OPTIONS),
      for $p in $filled return vrn:db-index($p, $vrn:INDEX-OPTIONS),
      update:output(vrn:text(200, 'loaded ' || count($new) || ' ' || $type || ' records into ' || $d ||
        (if ($skipped > 0) then '; skipped ' || $skipped || ' (wrong type, no xml:id or id taken)' else '')))
    )
};

(:~ The keys of a map that are xml:id values in a database: through the attribute index when it
 : is current, else in one pass over the database's ids. :)
declare function vrn:taken-ids($db as xs:string, $ids as map(*)) as xs:string* {
  if (map:size($ids) = 0) then ()
  else if (vrn:db-property($db, 'attrindex')) then vrn:db-attribute($db, map:keys($ids), 'xml:id') ! string()
  else vrn:db-open($db)//@xml:id[map:contains($ids, string(.))] ! string()
};

(:~ Whether an entry database has all its indexes current and keeps them current on updates. :)
declare function vrn:indexed($db as xs:string) as xs:boolean {
  every $p in ('updindex', 'textindex', 'attrindex', 'ftindex') satisfies vrn:db-property($db, $p)
};

(:~ Ends a bulk load: rebuilds the indexes of the dictionary's entry databases that lack one
 : and switches their incremental index updates on (administrator only). :)
declare
  %updating
  %rest:POST
  %rest:path('/vrn_optimize/{$dict}')
  %rest:header-param('Authorization', '{$authorization}')
function vrn:optimize($dict as xs:string, $authorization as xs:string*) {
  let $a := vrn:admin-granted($authorization)
  where $a
  let $parts := vrn:parts(vrn:check-name($dict))
  let $stale := $parts[not(vrn:indexed(.))]
  return (
    for $p in $stale return
      if (vrn:db-property($p, 'updindex')) then vrn:db-index($p, $vrn:INDEX-OPTIONS)
      else vrn:db-optimize($p, map:remove($vrn:DB-OPTIONS, 'chop')),
    update:output(vrn:text(200, 'optimized: ' || string-join($stale, ', ')))
  )
};

(: ------------------------------------------------------------------------------------------ :)
(: Statistics                                                                                  :)
(: ------------------------------------------------------------------------------------------ :)

declare function vrn:counts($dict as xs:string) as map(*) {
  let $parts := vrn:parts($dict)
  let $recs := for $p in $parts return vrn:records($p)
  (: a dictionary kept as one TEI document in a database named D :)
  let $nested := for $p in $parts[. = $dict] return vrn:db-open($p)/*[not(@xml:id)]//*[@xml:id][not(parent::records)]
  let $all := ($recs, $nested[local-name() = ('entry', 'entryFree', 'cit')])
  return map {
    'entry': count($all[local-name() = 'entry']),
    'entryFree': count($all[local-name() = 'entryFree']),
    'cit': count($all[local-name() = 'cit']),
    'parts': $parts
  }
};

(:~ Statistics for the header's revision description: one change element with an empty
 : "when" that the client fills in. No credentials needed. :)
declare
  %rest:GET
  %rest:path('/vrn_stats/{$dict}')
  %output:method('text')
function vrn:stats($dict as xs:string) {
  let $c := vrn:counts(vrn:check-name($dict))
  return
    '<change when="">' || $c('entry') + $c('entryFree') || ' entries (' || $c('entry') || ' entry, ' ||
    $c('entryFree') || ' entryFree), ' || $c('cit') || ' examples</change>'
};

(:~ Older statistics layout: one change element per record kind and one per entry database. :)
declare
  %rest:GET
  %rest:path('/vrn_stats_old/{$dict}')
  %output:method('text')
function vrn:stats-old($dict as xs:string) {
  let $d := vrn:check-name($dict)
  let $c := vrn:counts($d)
  return string-join((
    '<change when="">' || $c('entry') || ' entries</change>',
    '<change when="">' || $c('entryFree') || ' entryFree records</change>',
    '<change when="">' || $c('cit') || ' examples</change>',
    for $p in $c('parts') return '<change when="">' || $p || ': ' || count(vrn:records($p)) || ' records</change>'
  ), '&#10;')
};
