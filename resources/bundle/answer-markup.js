// The rules the answer pages show the server's markup by, through the
// sanitizer: text formatting, tables, line breaks, blanks and pictures with
// http, https or data addresses stay; scripts, frames, forms, links, event
// attributes and every other address go.
var kelvoMarkupRules = {
  ALLOWED_TAGS: ["br", "p", "div", "span", "b", "strong", "i", "em", "u", "s", "sub", "sup", "font", "center",
                 "table", "caption", "thead", "tbody", "tfoot", "tr", "td", "th", "img", "blank"],
  ALLOWED_ATTR: ["src", "width", "height", "colspan", "rowspan", "align", "valign", "color"],
  // Addresses are checked against ALLOWED_URI_REGEXP; so is every other
  // attribute not listed as URI-safe, which would drop sizes and spans.
  ADD_URI_SAFE_ATTR: ["width", "height", "colspan", "rowspan", "align", "valign", "color"],
  ALLOWED_URI_REGEXP: /^(?:https?:|data:image\/)/i,
  ALLOW_DATA_ATTR: false,
  RETURN_DOM_FRAGMENT: true
};
