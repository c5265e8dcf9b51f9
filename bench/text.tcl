# building a 10,000,000-character text by joining
proc main {} {
    set s ""
    for {set i 0} {$i < 10000000} {incr i} {
        append s a
    }
    puts [string length $s]
}
main
