<?xml version="1.0" encoding="UTF-8"?>
<!-- Turns a result list (results/result with type, id and dict), a list of records or an index
     document (items with a label and pointers) of the dictionary server into a plain HTML list. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:tei="http://www.tei-c.org/ns/1.0" exclude-result-prefixes="tei">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <title>Index</title>
        <style>
          body { font-family: "DejaVu Sans", sans-serif; font-size: 11pt; }
          li { margin: 0.15em 0; }
          .id { color: #777; font-size: 85%; }
        </style>
      </head>
      <body>
        <ul>
          <xsl:apply-templates select="//result | //item | /*/*[@xml:id][not(self::result)]"/>
        </ul>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="result">
    <li>
      <xsl:choose>
        <xsl:when test="normalize-space(.) != ''"><xsl:value-of select="normalize-space(.)"/></xsl:when>
        <xsl:otherwise>[<xsl:value-of select="@id"/>]</xsl:otherwise>
      </xsl:choose>
      <xsl:text> </xsl:text>
      <span class="id"><xsl:value-of select="@type"/>/<xsl:value-of select="@id"/></span>
    </li>
  </xsl:template>

  <xsl:template match="item">
    <li>
      <xsl:value-of select="normalize-space(label | @label)"/>
      <xsl:for-each select="ptr | ref">
        <xsl:text> </xsl:text><span class="id"><xsl:value-of select="@target"/></span>
      </xsl:for-each>
    </li>
  </xsl:template>

  <xsl:template match="*">
    <li>
      <xsl:value-of select="normalize-space((.//tei:orth | .//tei:quote | .//orth | .//quote)[1])"/>
      <xsl:text> </xsl:text>
      <span class="id"><xsl:value-of select="local-name()"/>/<xsl:value-of select="@xml:id"/></span>
    </li>
  </xsl:template>
</xsl:stylesheet>
