// A C program that only starts and ends: the floor under the start of every program.
int main(void) { return 0; }
