(:~
 : Query routes of the published dictionary site "{localPath}". The site reads the dictionary
 : {tablename} (its entry databases {tablename} and {tablename}_1, {tablename}_2, ...) and no other;
 : the words a visitor types are compared as values, never evaluated.
 :)
module namespace site = 'urn:varnel:site:{localPath}';

declare namespace rest = 'http://exquery.org/ns/restxq';
declare namespace output = 'http://www.w3.org/2010/xslt-xquery-serialization';
declare namespace tei = 'http://www.tei-c.org/ns/1.0';

declare variable $site:TABLE := '{tablename}';
(:~ Entries shown per answer. :)
declare variable $site:MAX := 50;

(:~ The dictionary's entry databases. :)
declare function site:parts() as xs:string* {
  db:list()[. = $site:TABLE or (starts-with(., $site:TABLE || '_') and matches(substring-after(., $site:TABLE || '_'), '^\d+$'))]
};

(:~ The texts of an entry a search field looks at. :)
declare function site:values($e as element(), $field as xs:string) as xs:string* {
  switch ($field)
    case 'lem' return $e/tei:form[not(@type) or @type = 'lemma']//tei:orth ! string()
    case 'infl' return $e//tei:form[@type = ('infl', 'inflected')]//tei:orth ! string()
    case 'pos' return $e//tei:gram[@type = 'pos'] ! string()
    case 'root' return $e//tei:gram[@type = 'root'] ! string()
    case 'dom' return $e//tei:usg[@type = ('dom', 'domain')] ! string()
    case 'subc' return $e//tei:gram[@type = 'subc'] ! string()
    case 'etymLang' return $e//tei:etym//tei:lang ! string()
    case 'etymSrc' return $e//tei:etym//tei:mentioned ! string()
    case 'any' return $e//text()[normalize-space()] ! string()
    default return $e//tei:sense//tei:cit[@type = ('translation', 'trans')][@xml:lang = $field or not(@xml:lang)]//tei:quote ! string()
};

(:~ A typed word matches a text: "*" stands for any letters, capitals do not count. :)
declare function site:matches($text as xs:string, $word as xs:string) as xs:boolean {
  let $t := lower-case(normalize-space($text))
  return
    if (contains($word, '*')) then
      matches($t, '^' || replace(replace($word, '([.\\+?^$(){}\[\]|])', '\\$1'), '\*', '.*') || '$')
    else $t = $word
};

declare
  %rest:GET
  %rest:path('/{localPath}/api/query')
  %rest:query-param('field', '{$field}', 'any')
  %rest:query-param('q', '{$q}', '')
  %rest:query-param('released', '{$released}', '0')
  %output:method('html')
function site:query($field as xs:string*, $q as xs:string*, $released as xs:string*) {
  let $word := lower-case(normalize-space(string-join($q, ' ')))
  let $f := string($field[1])
  let $hits :=
    if ($word = ('', '*')) then ()
    else
      for $p in site:parts()
      for $e in collection($p)//(tei:entry | tei:entryFree)
      where not($released = '1') or $e/tei:fs/tei:f/tei:symbol/@value = 'released'
      where some $v in site:values($e, $f) satisfies site:matches($v, $word)
      return $e
  let $doc := document { <results count="{ count($hits) }" q="{ $q }">{ subsequence($hits, 1, $site:MAX) }</results> }
  return xslt:transform($doc, file:base-dir() || '{localPath}.xslt')
};
