// Does nothing: the tests only read its version resource.
int main() { return 0; }
