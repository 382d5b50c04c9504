# Fills a manual page source with the console-message tables of the README, so that the
# manual pages and the README list the same messages from one text.
#
#   awk -f mkpage.awk README.md PAGE.scd > PAGE.full.scd
#
# In PAGE.scd a line "@TABLE HEADING@" stands for the rows of every table under the README
# heading whose text is HEADING (without its #s). Each row becomes a term (the first cell)
# and a definition (the other cells, joined, each after its column's name when there are
# several), in scdoc's own markup.

function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }

# Markdown to scdoc: scdoc's own markup characters escaped, `code` and **bold** made bold.
function markup(s,    out, parts, n, i) {
    gsub(/\\/, "\\\\", s)
    gsub(/\*\*/, "\001", s)
    gsub(/\*/, "\\*", s)
    gsub(/_/, "\\_", s)
    gsub(/\001/, "`", s)
    n = split(s, parts, "`")
    out = parts[1]
    for (i = 2; i <= n; i++) out = out ((i % 2 == 0) ? "*" : "*") parts[i]
    return out
}

FNR == NR {
    if ($0 ~ /^#+ /) { heading = $0; sub(/^#+ +/, "", heading); prev = ""; next }
    if ($0 ~ /^\|[- |:]+\|$/) next   # the line under a table's header row
    if ($0 !~ /^\| /) { prev = ""; next }
    row = $0
    gsub(/\\\|/, "\002", row)   # an escaped pipe inside a cell
    sub(/^\| /, "", row); sub(/ \|$/, "", row)
    n = split(row, cells, / \| /)
    for (i = 1; i <= n; i++) { gsub(/\002/, "|", cells[i]); cells[i] = trim(cells[i]) }
    # The first row of each table names its columns; it is not a message.
    if (prev == "") { prev = $0; for (i = 1; i <= n; i++) header[i] = cells[i]; next }
    prev = $0
    text = "\n" markup(cells[1]) "\n"
    def = ""
    for (i = 2; i <= n; i++)
        if (cells[i] != "")
            def = def (def == "" ? "" : " ") markup((n > 2 ? header[i] ": " : "") cells[i] (cells[i] ~ /[.!?]$/ ? "" : "."))
    rows[heading] = rows[heading] text "\t" def "\n"
    next
}
{ prev = "" }
/^@TABLE .*@$/ {
    h = $0; sub(/^@TABLE /, "", h); sub(/@$/, "", h)
    if (!(h in rows)) { print "mkpage.awk: no table under the README heading \"" h "\"" > "/dev/stderr"; exit 1 }
    printf "%s", substr(rows[h], 2)
    next
}
{ print }
