<?xml version="1.0" encoding="UTF-8"?>
<!-- Renders the answer of a query of the sample Persian dictionary (its "result" elements) as a
     list in the entry viewer. A click on a line loads that entry in the editor ("navtoid:" and
     the record id). To try it, copy the stylesheet into the profile's multipleEntriesStyle. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>
  <xsl:template match="/">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <style>
          body { font-family: "DejaVu Sans", sans-serif; font-size: 11pt; margin: 0.8em; }
          .count { color: #555; }
          li { margin: 0.15em 0; }
          a { color: #14a; text-decoration: none; }
          a:hover { text-decoration: underline; }
          .type { color: #888; font-size: 90%; }
        </style>
      </head>
      <body>
        <p class="count"><xsl:value-of select="count(//result)"/> records</p>
        <ol>
          <xsl:for-each select="//result">
            <li><a href="navtoid:{@id}"><xsl:value-of select="normalize-space(.)"/></a><xsl:text> </xsl:text><span class="type"><xsl:value-of select="@type"/></span></li>
          </xsl:for-each>
        </ol>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
