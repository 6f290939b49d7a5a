// Query functions of the dictionary site "{title}" ({tablename}).
"use strict";

// A small selector helper: $("#id").show() / .hide().
function $(selector) {
  var els = Array.prototype.slice.call(document.querySelectorAll(selector));
  return {
    show: function () { els.forEach(function (e) { e.style.display = "block"; }); },
    hide: function () { els.forEach(function (e) { e.style.display = "none"; }); },
    els: els
  };
}

var site = {
  subdir: "{subdir}",
  xslt: "{xslt}",
  targetLangNames: "{shortlangname}",
  sourceLangISO: "{sourceLangISO}",
  allowedFields: (function () { return {allowedFields}; })() || [],
  // Left in the page when the site shows released entries only (the server decides that on its own).
  releasedFilter: '[tei:fs/tei:f/tei:symbol/@value="released"]'
};

// A description of where a field searches, shown as the field's tooltip.
function searchPath(field, tail) {
  var res = "//tei:entry", ok = 1;
  switch (field) {
{targetLangs}
  default: break;
  }
  return ok ? res + "[" + field + "]" : res;
}

function showTab(id) {
  $(".tab").hide();
  $("#" + id).show();
}

function runQuery() {
  var select = document.getElementById("slFieldSelect");
  var field = select ? select.value : "any";
  var word = document.getElementById("edQuery").value;
  var out = document.getElementById("dvResults");
  if (site.allowedFields.length && site.allowedFields.indexOf(field) < 0) field = "any";
  out.textContent = "Searching ...";
  var url = "/" + site.subdir + "/api/query?field=" + encodeURIComponent(field) + "&q=" + encodeURIComponent(word);
  fetch(url).then(function (r) { return r.text(); })
    .then(function (html) { out.innerHTML = html; })
    .catch(function (e) { out.textContent = "The server did not answer: " + e; });
  return false;
}

document.addEventListener("DOMContentLoaded", function () {
  $(".tab").hide();
  {startingTab}
  {loginTab}
  var buttons = { btnStart: "dvStart", btnQuery: "dvInpText", btnUser: "dvUser", btnLang: "dvLang", btnLang1: "dvLang",
                  btnProject: "dvProject", btnProject1: "dvProject", btnHelp: "dvHelp", btnHelp1: "dvHelp",
                  btnImprint: "dvImprint", btnImprint1: "dvImprint" };
  Object.keys(buttons).forEach(function (b) {
    var el = document.getElementById(b);
    if (el) el.addEventListener("click", function () { showTab(buttons[b]); });
  });
  var form = document.getElementById("fmQuery");
  form.addEventListener("submit", function (e) { e.preventDefault(); runQuery(); });
  var select = document.getElementById("slFieldSelect");
  if (select) select.title = searchPath(select.value, ".");
  $(".chr").els.forEach(function (b) {
    b.addEventListener("click", function () { document.getElementById("edQuery").value += b.textContent; });
  });
});
