<?xml version="1.0" encoding="UTF-8"?>
<!-- Shows a token in its context: the context line with the token highlighted, then the
     token's attributes as a small table. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" omit-xml-declaration="yes"/>
  <xsl:template match="/root">
    <html><body style="font-family: sans-serif">
      <p style="font-size: 14pt"><xsl:apply-templates select="display"/></p>
      <table border="1" cellspacing="0" cellpadding="3">
        <xsl:for-each select="*[not(self::display)]/@*">
          <tr><td><xsl:value-of select="name()"/></td><td><xsl:value-of select="."/></td></tr>
        </xsl:for-each>
      </table>
    </body></html>
  </xsl:template>
  <xsl:template match="hi">
    <b style="color: #b00000; background: #ffe8a0"><xsl:value-of select="."/></b>
  </xsl:template>
</xsl:stylesheet>
