<?xml version="1.0" encoding="UTF-8"?>
<!-- Renders one entry or example record of the sample Persian dictionary as HTML. Each part of the
     entry links back to its element in the XML editor ("gotoid:" and the element's number, which
     the preview gives every element in "cnt"); examples the entry points to are shown inline. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:tei="http://www.tei-c.org/ns/1.0" exclude-result-prefixes="tei">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <style>
          body { font-family: "DejaVu Sans", sans-serif; font-size: 11pt; margin: 0.8em; }
          .lemma { font-weight: bold; font-size: 120%; }
          .arab { font-family: "Noto Naskh Arabic", "DejaVu Sans", serif; font-size: 130%; direction: rtl; unicode-bidi: embed; }
          .pos { font-style: italic; color: #555; }
          .sense { margin: 0.3em 0 0.3em 1.2em; }
          .lang { font-variant: small-caps; color: #777; }
          .example { margin: 0.2em 0 0.2em 2em; color: #224; border-left: 2px solid #ccd; padding-left: 0.5em; }
          .xr { margin-top: 0.4em; color: #444; }
          a { color: #14a; text-decoration: none; }
          a.back { color: inherit; }
          a.back:hover { background: #eef3ff; text-decoration: underline; }
        </style>
      </head>
      <body><xsl:apply-templates select="//tei:entry[not(@type='example')] | //tei:cit[@type='example'][not(ancestor::tei:entry)]"/></body>
    </html>
  </xsl:template>

  <!-- A link that selects element e in the XML editor. -->
  <xsl:template name="back">
    <xsl:param name="e" select="."/>
    <xsl:param name="class"/>
    <a class="back {$class}" href="gotoid:{$e/@cnt}"><xsl:value-of select="$e"/></a>
  </xsl:template>

  <xsl:template match="tei:entry">
    <div class="entry" id="{@xml:id}">
      <span class="lemma"><xsl:call-template name="back"><xsl:with-param name="e" select="tei:form[@type='lemma']/tei:orth[@xml:lang='fa-Latn-x-dmg']"/></xsl:call-template></span>
      <xsl:text> </xsl:text>
      <xsl:call-template name="back"><xsl:with-param name="e" select="tei:form[@type='lemma']/tei:orth[@xml:lang='fa-Arab']"/><xsl:with-param name="class" select="'arab'"/></xsl:call-template>
      <xsl:text> </xsl:text>
      <span class="pos"><xsl:call-template name="back"><xsl:with-param name="e" select="tei:gramGrp/tei:gram[@type='pos']"/></xsl:call-template></span>
      <xsl:apply-templates select="tei:sense"/>
      <xsl:if test="tei:xr">
        <div class="xr"><xsl:apply-templates select="tei:xr"/></div>
      </xsl:if>
    </div>
  </xsl:template>

  <xsl:template match="tei:sense">
    <div class="sense">
      <xsl:if test="count(../tei:sense) &gt; 1"><b><xsl:value-of select="@n"/>. </b></xsl:if>
      <xsl:for-each select="tei:cit[@type='translation']">
        <span class="lang"><xsl:value-of select="@xml:lang"/></span>
        <xsl:text> </xsl:text>
        <xsl:call-template name="back"><xsl:with-param name="e" select="tei:quote"/></xsl:call-template>
        <xsl:if test="position() != last()"><xsl:text>; </xsl:text></xsl:if>
      </xsl:for-each>
      <xsl:apply-templates select="tei:cit[@type='example'] | tei:entry[@type='example'] | tei:ptr[@type='example']"/>
    </div>
  </xsl:template>

  <!-- A pointer whose record could not be fetched. -->
  <xsl:template match="tei:ptr">
    <div class="example">→ <a class="back" href="gotoid:{@cnt}">example <xsl:value-of select="substring-after(@target, '#')"/></a></div>
  </xsl:template>

  <xsl:template match="tei:xr">
    <xsl:value-of select="tei:lbl"/>
    <xsl:text> </xsl:text>
    <xsl:call-template name="back"><xsl:with-param name="e" select="tei:ref"/></xsl:call-template>
    <xsl:if test="following-sibling::tei:xr"><xsl:text>, </xsl:text></xsl:if>
  </xsl:template>

  <!-- An example: a record of its own, or shown inline in place of the pointer to it. -->
  <xsl:template match="tei:cit[@type='example'] | tei:entry[@type='example']">
    <div class="example" id="{@xml:id}">
      <div><i><xsl:call-template name="back"><xsl:with-param name="e" select="tei:quote[@xml:lang='fa-Latn-x-dmg'] | tei:form/tei:orth[@xml:lang='fa-Latn-x-dmg']"/></xsl:call-template></i></div>
      <div class="arab"><xsl:call-template name="back"><xsl:with-param name="e" select="tei:quote[@xml:lang='fa-Arab'] | tei:form/tei:orth[@xml:lang='fa-Arab']"/></xsl:call-template></div>
      <xsl:for-each select="tei:cit[@type='translation'] | tei:sense/tei:cit[@type='translation']">
        <div><span class="lang"><xsl:value-of select="@xml:lang"/></span><xsl:text> </xsl:text><xsl:call-template name="back"><xsl:with-param name="e" select="tei:quote"/></xsl:call-template></div>
      </xsl:for-each>
    </div>
  </xsl:template>
</xsl:stylesheet>
