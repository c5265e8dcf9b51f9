/* A small library that programs call through 呼び出せ in the tests. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* Loading leaves a marker in the working folder, so that a test can tell
   whether the library was loaded at all. */
__attribute__((constructor)) static void mark_loaded(void) {
  FILE* f = fopen("kivtestlib.loaded", "w");
  if (f) fclose(f);
}

int echo_int(int n) { return n; }

int sum3(int a, int b, int c) { return a + b + c; }

/* doubles the cell and returns its old value */
int twice_cell(int* cell) {
  int old = *cell;
  *cell = old * 2;
  return old;
}

/* adds 1 to every byte and returns their sum before */
int bytes_inc(unsigned char* bytes, int count) {
  int sum = 0;
  for (int i = 0; i < count; ++i) sum += bytes[i]++;
  return sum;
}

static void hex_of(const unsigned char* p, int size, char* out) {
  for (int i = 0; i < size; ++i) sprintf(out + 2 * i, "%02X", p[i]);
  out[2 * size] = 0;
}

/* the block in hex into the text buffer */
int struct_hex(const unsigned char* block, int size, char* out) {
  hex_of(block, size, out);
  return size;
}

/* the block behind the 4-byte address at offset, in hex */
int nested_hex(const unsigned char* block, int offset, int size, char* out) {
  uint32_t address;
  memcpy(&address, block + offset, 4);
  hex_of((const unsigned char*)(uintptr_t)address, size, out);
  return (int)(address != 0);
}

/* a callee that writes into its structure: x, the name and the nested block's first field */
int struct_fill(unsigned char* block) {
  int32_t x = 1234;
  memcpy(block, &x, 4);
  memcpy(block + 8, "filled", 7);
  uint32_t address;
  memcpy(&address, block + 54, 4);
  if (address) {
    int32_t v = 77;
    memcpy((unsigned char*)(uintptr_t)address, &v, 4);
  }
  return 0;
}

/* writes far past the text it was given: 1000 bytes */
int long_text(char* out) {
  memset(out, 'z', 1000);
  out[1000] = 0;
  return 1000;
}
