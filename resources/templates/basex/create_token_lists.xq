(: The distinct words of the headwords of {tablename} ({isoLang}), one per line, for word lists. :)
declare namespace tei = 'http://www.tei-c.org/ns/1.0';
let $parts := db:list()[. = '{tablename}' or (starts-with(., '{tablename}_') and matches(substring-after(., '{tablename}_'), '^\d+$'))]
let $words := distinct-values(
  for $p in $parts
  return collection($p)//tei:form//tei:orth[not(@xml:lang) or starts-with(@xml:lang, '{isoLang}')] ! tokenize(normalize-space(.), '\s+'))
for $w in $words
order by $w
return $w
