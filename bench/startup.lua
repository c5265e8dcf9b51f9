-- start-up: a one-line program
print(1)
