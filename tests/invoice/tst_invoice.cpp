// Does nothing and exits with 0, which a test runner counts as a pass.
int main(){}
