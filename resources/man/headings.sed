# help2man quotes a section heading of --help as it is; a quote inside the
# heading ("list") must then be doubled for roff to keep it.
/^\.SS ".*"$/ {
  s/"/""/g
  s/^\.SS ""/.SS "/
  s/""$/"/
}
