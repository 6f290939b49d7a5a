<?xml version="1.0" encoding="UTF-8"?>
<!--
  Prepares a TEI dictionary for "New Dictionary": the import takes the entry and entryFree
  elements of <div type="entries"> and the cit elements of <div type="examples"> that carry an
  xml:id. This style sheet
    - puts the entries of a body without such a div (also those grouped in superEntry) into one
      <div type="entries">,
    - gives every entry without xml:id one made from its first headword and its position
      (letters, digits, "_", "-" and "." kept; the position keeps ids apart),
  and copies everything else as it is. Run it with any XSLT 1.0 processor, for example
    xsltproc prepare_tei_import.xslt dictionary.tei > dictionary_import.xml
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:tei="http://www.tei-c.org/ns/1.0" exclude-result-prefixes="tei">
  <xsl:output method="xml" encoding="UTF-8"/>

  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy>
  </xsl:template>

  <!-- A body without an entries div: its entries go into one. -->
  <xsl:template match="tei:body[not(tei:div[@type='entries'])][tei:entry or tei:entryFree or tei:superEntry]">
    <xsl:copy>
      <xsl:apply-templates select="@*"/>
      <xsl:apply-templates select="node()[not(self::tei:entry or self::tei:entryFree or self::tei:superEntry)]"/>
      <div xmlns="http://www.tei-c.org/ns/1.0" type="entries">
        <xsl:apply-templates select="tei:entry | tei:entryFree | tei:superEntry/tei:entry"/>
      </div>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="tei:entry[not(@xml:id)] | tei:entryFree[not(@xml:id)]">
    <xsl:variable name="hw" select="normalize-space((.//tei:orth)[1])"/>
    <xsl:variable name="clean" select="translate($hw, translate($hw, 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.', ''), '')"/>
    <xsl:copy>
      <xsl:attribute name="xml:id">
        <xsl:value-of select="concat('e', count(preceding::tei:entry) + count(preceding::tei:entryFree) + count(ancestor::tei:entry) + 1, '_', $clean)"/>
      </xsl:attribute>
      <xsl:apply-templates select="@*|node()"/>
    </xsl:copy>
  </xsl:template>
</xsl:stylesheet>
