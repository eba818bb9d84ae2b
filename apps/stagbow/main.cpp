#include <cstdio>

int main() {
  std::puts("stagbow: the engine core is being assembled");
  return 0;
}
