<?xml version="1.0" encoding="UTF-8"?>
<!-- Renders one entry or example record of the sample Persian dictionary as HTML. -->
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
          .example { margin: 0.2em 0 0.2em 2em; color: #224; }
          .xr { margin-top: 0.4em; color: #444; }
          a { color: #14a; text-decoration: none; }
        </style>
      </head>
      <body><xsl:apply-templates select="//tei:entry | //tei:cit[@type='example'][not(ancestor::tei:entry)]"/></body>
    </html>
  </xsl:template>

  <xsl:template match="tei:entry">
    <div class="entry" id="{@xml:id}">
      <span class="lemma"><xsl:value-of select="tei:form[@type='lemma']/tei:orth[@xml:lang='fa-Latn-x-dmg']"/></span>
      <xsl:text> </xsl:text>
      <span class="arab"><xsl:value-of select="tei:form[@type='lemma']/tei:orth[@xml:lang='fa-Arab']"/></span>
      <xsl:text> </xsl:text>
      <span class="pos"><xsl:value-of select="tei:gramGrp/tei:gram[@type='pos']"/></span>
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
        <xsl:value-of select="tei:quote"/>
        <xsl:if test="position() != last()"><xsl:text>; </xsl:text></xsl:if>
      </xsl:for-each>
      <xsl:for-each select="tei:ptr[@type='example']">
        <div class="example">→ <a href="{@target}">example <xsl:value-of select="substring-after(@target, '#')"/></a></div>
      </xsl:for-each>
    </div>
  </xsl:template>

  <xsl:template match="tei:xr">
    <xsl:value-of select="tei:lbl"/>
    <xsl:text> </xsl:text>
    <a href="{tei:ref/@target}"><xsl:value-of select="tei:ref"/></a>
    <xsl:if test="following-sibling::tei:xr"><xsl:text>, </xsl:text></xsl:if>
  </xsl:template>

  <xsl:template match="tei:cit[@type='example']">
    <div class="example" id="{@xml:id}">
      <div><i><xsl:value-of select="tei:quote[@xml:lang='fa-Latn-x-dmg']"/></i></div>
      <div class="arab"><xsl:value-of select="tei:quote[@xml:lang='fa-Arab']"/></div>
      <xsl:for-each select="tei:cit[@type='translation']">
        <div><span class="lang"><xsl:value-of select="@xml:lang"/></span><xsl:text> </xsl:text><xsl:value-of select="tei:quote"/></div>
      </xsl:for-each>
    </div>
  </xsl:template>
</xsl:stylesheet>
