(:~ The site "{localPath}": its address without a file name leads to its start page. :)
module namespace page = 'urn:varnel:site:{localPath}:page';

declare namespace rest = 'http://exquery.org/ns/restxq';

declare
  %rest:GET
  %rest:path('/{localPath}/start')
function page:start() {
  <rest:response><http:response xmlns:http="http://expath.org/ns/http-client" status="302">
    <http:header name="Location" value="/{localPath}/index.html"/>
  </http:response></rest:response>
};
