# The tally of a TOLVAREK run in awk, for comparison: each line upper-cased and tested for the
# eleven keywords with index(), the date of the last ">>>" line taken from columns 49 to 56.
{
  u = toupper($0)
  if (index(u, ">>>")) from = substr($0, 49, 8)
  if (index(u, "CALLER")) calls++
  if (index(u, "UPLOADED")) uploads++
  if (index(u, "DOWNLOADED")) downloads++
  if (index(u, "COMMENT")) comments++
  if (index(u, "CHAT")) pages++
  if (index(u, "BULLETIN")) bulletins++
  if (index(u, "MSG")) written++
  if (index(u, "DELETED")) deleted++
  if (index(u, "EXECUTED")) doors++
  if (index(u, "LOCAL LOG ON")) local++
}
END {
  printf "%d lines: %d %d %d %d %d %d %d %d %d %d from %s\n", NR, calls, uploads, downloads,
         comments, pages, bulletins, written, deleted, doors, local, from
}
