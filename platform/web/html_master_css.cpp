#include "platform/web/html_container_private.h"

// What elements look like before a page's own style: the block elements, the spacing of
// paragraphs, headings and lists, tables laid out as tables, links in blue and underlined, and
// the elements that show nothing hidden.
const char* const kHtmlMasterCss = R"css(
html { display: block; position: relative; }
head, style, script, title, meta, link, base, noscript, template { display: none; }
body { display: block; margin: 8px; }
p, div, address, blockquote, center, form, fieldset, dl, dd, dt, pre, hr,
h1, h2, h3, h4, h5, h6, ul, ol, menu, dir, header, footer, section, article, nav, aside, main, figure
    { display: block; }
p, dl, ul, ol, menu, dir, blockquote, pre, figure { margin-top: 1em; margin-bottom: 1em; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }
blockquote { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
center { text-align: center; }
b, strong, th { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
pre, tt, code, kbd, samp { font-family: monospace; }
pre { white-space: pre; }
nobr { white-space: nowrap; }
big { font-size: larger; }
small, sub, sup { font-size: smaller; }
sub { vertical-align: sub; }
sup { vertical-align: super; }
br { display: block; }
hr { border-top: 1px solid #A0A0A0; margin-top: 0.5em; margin-bottom: 0.5em; }
ul, ol, menu, dir { padding-left: 40px; }
ul, menu, dir { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; }
li { display: list-item; }
a:link, a[href] { color: #0000FF; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
col { display: table-column; }
colgroup { display: table-column-group; }
input, select, button, textarea { display: inline-block; }
)css";

// Table cells have no margins in CSS: a page that gives "td" one (the card's "body, td" rule)
// must not push its rows apart. The root stays a block whatever a page says: litehtml wraps an
// element with a table display in the parent it needs, and the root has no parent to wrap in
// (tests/data/html/crashers/root_table_cell.html).
const char* const kHtmlCorrectionsCss = "td, th { margin: 0; } html { display: block !important; }";
