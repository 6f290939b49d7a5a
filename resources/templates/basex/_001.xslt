<?xml version="1.0" encoding="UTF-8"?>
<!-- The site's view of its answers: a list of entries with headword, grammar and senses. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:tei="http://www.tei-c.org/ns/1.0"
                exclude-result-prefixes="tei">
  <xsl:output method="html" encoding="UTF-8"/>

  <xsl:template match="/results">
    <div class="results">
      <p class="count"><xsl:value-of select="@count"/><xsl:choose><xsl:when test="@count = 1"> entry</xsl:when><xsl:otherwise> entries</xsl:otherwise></xsl:choose> for "<xsl:value-of select="@q"/>"</p>
      <xsl:apply-templates select="tei:entry | tei:entryFree"/>
    </div>
  </xsl:template>

  <xsl:template match="tei:entry | tei:entryFree">
    <div class="entry" id="{@xml:id}">
      <span class="lemma" lang="{isolang1}"><xsl:value-of select="(tei:form//tei:orth)[1]"/></span>
      <xsl:for-each select="(tei:gramGrp | tei:form/tei:gramGrp)[1]//tei:pos | (tei:gramGrp | tei:form/tei:gramGrp)[1]//tei:gram[@type='pos']">
        <xsl:text> </xsl:text><span class="pos"><xsl:value-of select="."/></span>
      </xsl:for-each>
      <ol class="senses">
        <xsl:for-each select="tei:sense">
          <li class="sense">
            <xsl:for-each select=".//tei:cit[@type='translation' or @type='trans']/tei:quote | tei:def">
              <xsl:if test="position() &gt; 1">; </xsl:if>
              <span class="translation"><xsl:value-of select="normalize-space(.)"/></span>
            </xsl:for-each>
          </li>
        </xsl:for-each>
      </ol>
    </div>
  </xsl:template>
</xsl:stylesheet>
