<?xml version="1.0" encoding="UTF-8"?>
<!-- Records followed from a "dict:" link, one after the other. The feature the link pointed to
     carries "#vf_hl" in one of its attributes and is highlighted. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <style>
          body { font-family: "DejaVu Sans", sans-serif; font-size: 11pt; margin: 0.8em; }
          .item { border-bottom: 1px solid #dde; padding: 0.4em 0; }
          .el { margin-left: 1em; }
          .name { color: #888; font-size: 80%; margin-right: 0.4em; }
          .hl { background: #fff3b0; }
        </style>
      </head>
      <body>
        <xsl:for-each select="/doc/item">
          <div class="item"><xsl:apply-templates select="*"/></div>
        </xsl:for-each>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="*">
    <div>
      <xsl:attribute name="class">el<xsl:if test="@*[contains(., '#vf_hl')]"> hl</xsl:if></xsl:attribute>
      <span class="name"><xsl:value-of select="local-name()"/></span>
      <xsl:value-of select="normalize-space(text())"/>
      <xsl:apply-templates select="*"/>
    </div>
  </xsl:template>
</xsl:stylesheet>
