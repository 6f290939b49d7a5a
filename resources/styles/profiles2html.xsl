<?xml version="1.0" encoding="UTF-8"?>
<!-- The registry view of the "Login" page: one link per registered profile. The link address is
     "goto:" followed by the profile's full path (folder and file name); the program opens the
     profile when the link is followed. Entries whose file is missing carry "??? " in their label,
     which the program colours red. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8" omit-xml-declaration="yes" indent="no"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <title>Profiles</title>
        <style>
          body { font-family: sans-serif; font-size: 10pt; margin: 6px 10px; color: #222; background: #fbfbf8; }
          h1 { font-size: 11pt; font-weight: bold; margin: 2px 0 6px 0; color: #444; }
          ol { margin: 0; padding-left: 2.2em; }
          li { margin: 2px 0; }
          a { color: #1a4d8f; text-decoration: none; }
          a:hover { text-decoration: underline; }
          .path { color: #888; font-size: 8.5pt; margin-left: 0.6em; }
          .empty { color: #888; font-style: italic; }
        </style>
      </head>
      <body>
        <h1>
          <xsl:choose>
            <xsl:when test="normalize-space(//head)"><xsl:value-of select="normalize-space((//head)[1])"/></xsl:when>
            <xsl:otherwise>Dictionary profiles</xsl:otherwise>
          </xsl:choose>
        </h1>
        <xsl:choose>
          <xsl:when test="//item">
            <ol>
              <xsl:apply-templates select="//item"/>
            </ol>
          </xsl:when>
          <xsl:otherwise>
            <p class="empty">No profiles are registered.</p>
          </xsl:otherwise>
        </xsl:choose>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="item">
    <xsl:variable name="dir" select="string(ptr[@type='docPath']/@target)"/>
    <xsl:variable name="fn" select="string(ptr[@type='fn']/@target)"/>
    <xsl:variable name="sep">
      <xsl:choose>
        <xsl:when test="$dir = ''"></xsl:when>
        <xsl:when test="substring($dir, string-length($dir)) = '/' or substring($dir, string-length($dir)) = '\'"></xsl:when>
        <xsl:otherwise>/</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <li>
      <a href="goto:{$dir}{$sep}{$fn}">
        <xsl:choose>
          <xsl:when test="normalize-space(label)"><xsl:value-of select="label"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="$fn"/></xsl:otherwise>
        </xsl:choose>
      </a>
      <span class="path"><xsl:value-of select="$fn"/></span>
    </li>
  </xsl:template>
</xsl:stylesheet>
