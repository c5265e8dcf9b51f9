# start-up: a one-line program
puts 1
