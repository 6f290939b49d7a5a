<?xml version="1.0" encoding="UTF-8"?>
<!-- Style template of the style composer ("Create new style"). The page fills in the CSS file
     styles/stand_vrn_001.css, the entry languages (the headword's first, the translations'
     second), one xsl:when per line of the analysis list, and the dictionary's namespace (blank:
     entries without a namespace). The headword runs right to left, everything else left to right.
     "Assign auto. links" then links each written value to its element in the XML editor. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>
  <xsl:variable name="ns" select="'{namespace}'"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <style>{css}</style>
        <script>function omd_(a) { window.location.href = a; }</script>
      </head>
      <body>
        <xsl:for-each select="//*[local-name()='entry'][namespace-uri()=$ns]">
          <xsl:call-template name="entry"/>
        </xsl:for-each>
      </body>
    </html>
  </xsl:template>

  <xsl:template name="entry">
    <div class="entry">
      <div class="lemma" dir="rtl" lang="{lang1}">
        <xsl:for-each select="*[local-name()='form']/*[local-name()='orth'][@xml:lang='{lang1}']">
          <xsl:value-of select="."/>
          <xsl:if test="position() != last()"><xsl:text>, </xsl:text></xsl:if>
        </xsl:for-each>
      </div>
      <xsl:for-each select="*[local-name()='gramGrp']/*[local-name()='gram'][@type='pos']">
        <span class="pos">
          <xsl:value-of select="."/>
        </span>
      </xsl:for-each>
      <xsl:for-each select="*[local-name()='form'][@type='inflected']">
        <div class="infl" dir="rtl">
          <span class="ana"><xsl:choose>{anaStrings}<xsl:otherwise><xsl:value-of select="@ana"/></xsl:otherwise></xsl:choose></span>
          <xsl:value-of select="*[local-name()='orth'][@xml:lang='{lang1}']"/>
        </div>
      </xsl:for-each>
      <xsl:for-each select="*[local-name()='sense']">
        <div class="sense" dir="ltr">
          <span class="senseNo"><xsl:value-of select="position()"/></span>
          <xsl:for-each select=".//*[local-name()='cit'][@type='translation' or @type='trans']/*[local-name()='quote']">
            <span class="tr" lang="{lang2}">
              <xsl:value-of select="."/>
            </span>
          </xsl:for-each>
          <xsl:for-each select=".//*[local-name()='def']">
            <span class="def">
              <xsl:value-of select="."/>
            </span>
          </xsl:for-each>
          <xsl:for-each select=".//*[local-name()='cit'][@type='example']/*[local-name()='quote']">
            <div class="example">
              <xsl:value-of select="."/>
            </div>
          </xsl:for-each>
        </div>
      </xsl:for-each>
    </div>
  </xsl:template>
</xsl:stylesheet>
