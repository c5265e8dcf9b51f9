# 44,000,000 passes adding to a total
proc main {} {
    set total 0
    for {set i 1} {$i <= 44000000} {incr i} {
        set total [expr {$total + $i}]
    }
    puts $total
}
main
