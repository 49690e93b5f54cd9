// vorl-sim: runs, inspects and benchmarks scenes without a window.
int main()
{
    return 0;
}
