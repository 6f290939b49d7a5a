<?xml version="1.0" encoding="UTF-8"?>
<!-- The dictionary viewer's result: the entries a word was found in, one section per place. A
     pointer to a record of another dictionary ("dict:" dictionary "/sid=" id "#" feature) is a
     link the viewer follows. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <style>
          body { font-family: "DejaVu Sans", sans-serif; font-size: 11pt; margin: 0.8em; }
          h2 { font-size: 110%; background: #eef1f6; padding: 0.2em 0.4em; margin: 0.8em 0 0.3em 0; }
          .none { color: #888; font-style: italic; margin-left: 1em; }
          .entry { margin: 0.3em 0 0.6em 1em; }
          .lemma { font-weight: bold; font-size: 120%; font-family: "Noto Naskh Arabic", "DejaVu Sans", serif; }
          .pos { font-style: italic; color: #555; margin-left: 0.5em; }
          .id { color: #999; font-size: 80%; margin-left: 0.5em; }
          .sense { margin-left: 1.2em; }
          .ex { margin-left: 2em; color: #224; }
          a { color: #14a; }
        </style>
      </head>
      <body>
        <xsl:for-each select="/doc/dict">
          <h2><xsl:value-of select="@name"/> (<xsl:value-of select="count(*)"/>)</h2>
          <xsl:if test="not(*)"><div class="none">nothing found</div></xsl:if>
          <xsl:for-each select="*[local-name()='entry']">
            <div class="entry">
              <span class="lemma"><xsl:value-of select="(.//*[local-name()='form']/*[local-name()='orth'])[1]"/></span>
              <span class="pos"><xsl:value-of select="(.//*[local-name()='gram'][@type='pos'])[1]"/></span>
              <span class="id"><xsl:value-of select="@tablename"/>/<xsl:value-of select="@entryid"/></span>
              <xsl:for-each select="*[local-name()='sense']">
                <div class="sense">
                  <xsl:value-of select="position()"/>. 
                  <xsl:for-each select=".//*[local-name()='quote' or local-name()='def']">
                    <xsl:if test="position() &gt; 1">; </xsl:if>
                    <xsl:value-of select="."/>
                  </xsl:for-each>
                </div>
              </xsl:for-each>
              <xsl:for-each select=".//*[local-name()='ptr'][starts-with(@target, 'dict:')]">
                <div class="ex"><a href="{@target}">→ <xsl:value-of select="substring-after(@target, 'dict:')"/></a></div>
              </xsl:for-each>
            </div>
          </xsl:for-each>
        </xsl:for-each>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
