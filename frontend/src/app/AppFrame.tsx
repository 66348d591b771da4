// Placeholder frame until the screens land.
export function AppFrame() {
  return (
    <main className="flex h-screen items-center justify-center text-white">
      <h1 className="text-3xl font-semibold">Velmo</h1>
    </main>
  );
}
