# Writes the program's README as the HTML page the girder-line card's help
# link opens: the text as written, escaped, in a preformatted block.
#   cmake -DREADME=<README.md> -DHTML=<page.html> -P ReadmeHtml.cmake
file(READ "${README}" text)
string(REPLACE "&" "&amp;" text "${text}")
string(REPLACE "<" "&lt;" text "${text}")
string(REPLACE ">" "&gt;" text "${text}")
file(WRITE "${HTML}.part"
  "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>terrovan-girderline</title></head>\n"
  "<body><pre>\n${text}</pre></body></html>\n")
file(RENAME "${HTML}.part" "${HTML}")
