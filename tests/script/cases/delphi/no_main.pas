procedure GenerateFrame;
begin
end;
