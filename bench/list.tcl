# filling and reading a 2,000,000-item list
proc main {} {
    set items {}
    for {set i 1} {$i <= 2000000} {incr i} {
        lappend items $i
    }
    set total 0
    for {set i 0} {$i < 2000000} {incr i} {
        set total [expr {$total + [lindex $items $i]}]
    }
    puts $total
}
main
